#include "app/AppTitle.h"

#include <QDesktopServices>
#include <QGuiApplication>
#include <QUrl>

namespace app {

namespace {
QString& TitleStore() {
    static QString title = QStringLiteral("Vestrel");
    return title;
}
}  // namespace

QString Title() { return TitleStore(); }

void SetTitle(const QString& title) {
    TitleStore() = title;
    // The message box takes its caption from here.
    QGuiApplication::setApplicationDisplayName(title);
}

void OpenExternal(const QString& url) {
    if (qEnvironmentVariable("VESTREL_NO_OPEN") == QLatin1String("1")) {
        qInfo("vestrel: open %s", qUtf8Printable(url));
        return;
    }
    QDesktopServices::openUrl(QUrl::fromUserInput(url));
}

}  // namespace app
