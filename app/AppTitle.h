#pragma once
// The application title "Vestrel v." + version: the caption of the loader, the main window,
// the message box and the tray icon's hint. Set once by the loader. (Kept in ui/Desktop.h so
// the message box and the pages reach it too.)
#include <QString>

namespace app {

QString Title();
void SetTitle(const QString& title);

// Opens a web page, document or mail link with the desktop; with $VESTREL_NO_OPEN=1 only
// logs it (tests).
void OpenExternal(const QString& url);

}  // namespace app
