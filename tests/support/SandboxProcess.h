#pragma once
// The sandbox vendor service as a separate process: bin/vestrel-sandbox of the build
// ($VESTREL_BIN) on a free loopback port, stopped with SIGTERM. Header-only (QtCore), so GUI
// tests can use it too.
#include <QString>
#include <QStringList>

#include "tests/support/SpawnedProcess.h"

namespace testsupport {

class SandboxProcess {
public:
    // Starts the service with `args` (besides the port) and waits for the base URL it prints.
    bool Start(const QStringList& args = {}) {
        base_.clear();
        if (!process_.Start(qEnvironmentVariable("VESTREL_BIN") + QStringLiteral("/vestrel-sandbox"),
                            QStringList{QStringLiteral("--port"), QStringLiteral("0")} + args))
            return false;
        base_ = process_.ReadLine(5000);
        return base_.startsWith(QStringLiteral("http://127.0.0.1:"));
    }

    void Stop() {
        process_.Stop();
        base_.clear();
    }

    // "http://127.0.0.1:PORT" while running (what the service printed, when it did not start).
    const QString& BaseUrl() const { return base_; }

private:
    SpawnedProcess process_;
    QString base_;
};

}  // namespace testsupport
