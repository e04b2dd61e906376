#pragma once
// The application title and the desktop's "open": what every window shares.
#include <QString>

namespace ui {

// "Vestrel v." + version, set once by the loader: the caption of the loader, the main window,
// the message box and the tray icon's hint. It is deliberately not the application display
// name, which Qt would append to the title of every other window (" — Vestrel v....").
QString ApplicationTitle();
void SetApplicationTitle(const QString& title);

// Opens a web page, document or mail link with the desktop; with $VESTREL_NO_OPEN=1 only logs
// "vestrel: open <url>" (tests).
void OpenExternal(const QString& url);

}  // namespace ui
