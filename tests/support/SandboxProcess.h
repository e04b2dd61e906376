#pragma once
// The sandbox vendor service as a separate process: bin/vestrel-sandbox of the build on a free
// loopback port, stopped with SIGTERM. Header-only (QtCore).
#include <QElapsedTimer>
#include <QProcess>
#include <QString>
#include <QStringList>

#include <memory>

#include "tests/support/TestSupport.h"

namespace testsupport {

class SandboxProcess {
public:
    ~SandboxProcess() { Stop(); }

    // Starts the service with `args` (besides the port) and waits for the base URL it prints.
    bool Start(const QStringList& args = {}) {
        Stop();
        process_ = std::make_unique<QProcess>();
        process_->start(BinFolder() + QStringLiteral("/vestrel-sandbox"),
                        QStringList{QStringLiteral("--port"), QStringLiteral("0")} + args);
        if (!process_->waitForStarted(5000)) return false;
        QElapsedTimer t;
        t.start();
        while (!process_->canReadLine() && t.elapsed() < 5000) process_->waitForReadyRead(100);
        base_ = QString::fromUtf8(process_->readLine()).trimmed();
        return base_.startsWith(QStringLiteral("http://127.0.0.1:"));
    }

    void Stop() {
        if (!process_) return;
        process_->terminate();
        process_->waitForFinished(5000);
        process_.reset();
    }

    // "http://127.0.0.1:PORT" while running.
    const QString& BaseUrl() const { return base_; }

private:
    std::unique_ptr<QProcess> process_;
    QString base_;
};

}  // namespace testsupport
