#include "app/DemoService.h"

#include <QDir>

#include "model/ProgramFolder.h"
#include "sandbox/Gateways.h"
#include "sandbox/Service.h"

namespace app {

DemoService::DemoService() = default;

DemoService::~DemoService() {
    if (service_) service_->Stop();
}

bool DemoService::StartWhenNoServiceConfigured() {
    if (!qEnvironmentVariable("VESTREL_SERVICE_URL").isEmpty()) return false;
    const QString data = paths::ProgramFolder() + QStringLiteral("/Data");
    QDir().mkpath(data);
    service_ = std::make_unique<sandbox::Service>();
    QString error;
    if (!service_->Start(data + QStringLiteral("/demo-service.sqlite"), 0, &error)) {
        qWarning("vestrel: demo service not started: %s", qUtf8Printable(error));
        service_.reset();
        return false;
    }
    qputenv("VESTREL_SERVICE_URL", service_->BaseUrl().toUtf8());
    // The gateway centres reach the same service's look-alikes (a variable already set wins).
    sandbox::UseGatewayLookalikes(service_->BaseUrl());
    qInfo("vestrel: demo mode, service at %s", qUtf8Printable(service_->BaseUrl()));
    return true;
}

bool DemoService::Running() const { return service_ && service_->IsRunning(); }

}  // namespace app
