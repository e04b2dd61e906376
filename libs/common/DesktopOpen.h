#pragma once
// Opening a document with the desktop's default application.
#include <string>

namespace desktop {

// Starts `xdg-open path` detached from the caller (own session, standard streams on
// /dev/null, reaped at once, so it neither blocks the caller nor leaves a zombie) and returns
// without waiting for the application. False, with a message in *error, when xdg-open is not on
// the PATH or cannot be started.
bool OpenWithDesktop(const std::string& path, std::string* error);

// True when $VESTREL_NO_OPEN is set and not empty: documents are then only produced, not shown.
bool OpeningDisabled();

}  // namespace desktop
