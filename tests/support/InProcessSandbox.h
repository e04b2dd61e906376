#pragma once
// The sandbox service inside the test's own process, on 127.0.0.1 with its demo account; while
// it runs every webcall request goes to it. Start in initTestCase, Stop in cleanupTestCase.
// Header-only; the test links vestrel_sandbox and the webcall request library.
#include <QString>

#include "messaging/webcall/WebRequest.h"
#include "sandbox/Service.h"

namespace testsupport {

class InProcessSandbox {
public:
    ~InProcessSandbox() { Stop(); }
    // The program folder of the build is the home the service and the requests read from.
    bool Start() {
        qputenv("VESTREL_HOME", qgetenv("VESTREL_BIN"));
        if (!service.Start({})) return false;
        service::SetServiceBaseUrl(service.BaseUrl());
        return true;
    }
    void Stop() {
        service::SetServiceBaseUrl({});
        service.Stop();
    }
    QString BaseUrl() const { return service.BaseUrl(); }

    sandbox::Service service;
};

}  // namespace testsupport
