#pragma once
// Demo mode: with $VESTREL_SERVICE_URL unset the program runs the sandbox vendor service
// in-process on a free 127.0.0.1 port and points $VESTREL_SERVICE_URL at it, and the gateway
// variables at its gateway look-alikes, so every part of the program that talks to the service
// or to a gateway works without an account. The service's data lives in the program folder's
// Data/demo-service.sqlite, so the demo account keeps its history. E-mail mailings go to the
// service's mail sink: the SMTP variables point at it (unless $VESTREL_SMTP_HOST is set) and
// trust its certificate, written to Data/demo-smtp-ca.pem; the demo account signs in there.
#include <QString>

#include <memory>

namespace sandbox {
class Service;
}

namespace app {

class DemoService {
public:
    DemoService();
    ~DemoService();  // stops the service

    // Starts the service unless a service URL is configured. True when running.
    bool StartWhenNoServiceConfigured();
    bool Running() const;

private:
    void UseMailSink(const QString& dataFolder);

    std::unique_ptr<sandbox::Service> service_;
};

}  // namespace app
