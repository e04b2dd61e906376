/*
 * Holds the shared title in a function-local static and hands URLs to the desktop.
 */
#include "ui/Desktop.h"

#include <QDesktopServices>
#include <QUrl>

namespace ui {

namespace {
QString& TitleStore() {
    static QString title = QStringLiteral("Vestrel");
    return title;
}
}  // namespace

QString ApplicationTitle() { return TitleStore(); }

void SetApplicationTitle(const QString& title) { TitleStore() = title; }

void OpenExternal(const QString& url) {
    if (qEnvironmentVariable("VESTREL_NO_OPEN") == QLatin1String("1")) {
        qInfo("vestrel: open %s", qUtf8Printable(url));
        return;
    }
    // fromUserInput also accepts a plain file path or an address without a scheme.
    QDesktopServices::openUrl(QUrl::fromUserInput(url));
}

}  // namespace ui
