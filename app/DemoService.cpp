#include "app/DemoService.h"

#include <QDir>
#include <QSaveFile>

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
    const QString data = paths::DataFolder();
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
    UseMailSink(data);
    qInfo("vestrel: demo mode, service at %s", qUtf8Printable(service_->BaseUrl()));
    return true;
}

void DemoService::UseMailSink(const QString& dataFolder) {
    if (!qEnvironmentVariable("VESTREL_SMTP_HOST").isEmpty()) return;
    QString error;
    if (!service_->StartSmtp(0, &error)) {
        qWarning("vestrel: demo mail sink not started: %s", qUtf8Printable(error));
        return;
    }
    // The sink's certificate is new with every start; e-mail sends trust it through the file.
    QSaveFile ca(dataFolder + QStringLiteral("/demo-smtp-ca.pem"));
    if (!ca.open(QIODevice::WriteOnly) || ca.write(service_->SmtpCertificatePem()) < 0 ||
        !ca.commit()) {
        qWarning("vestrel: demo mail sink certificate not written");
        return;
    }
    qputenv("VESTREL_SMTP_HOST", "127.0.0.1");
    qputenv("VESTREL_SMTP_PORT", QByteArray::number(service_->SmtpPort()));
    qputenv("VESTREL_SMTP_CAFILE", ca.fileName().toLocal8Bit());
    // The demo account's password, which the sink checks like a mail server would.
    if (qEnvironmentVariable("VESTREL_SMTP_PASSWORD").isEmpty())
        qputenv("VESTREL_SMTP_PASSWORD", "demo");
    qInfo("vestrel: demo mode, mail sink at smtps://127.0.0.1:%d", service_->SmtpPort());
}

bool DemoService::Running() const { return service_ && service_->IsRunning(); }

}  // namespace app
