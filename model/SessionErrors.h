#pragma once
// Error texts of the session file operations go to the session's OnError hook (the plain
// message window of the program); without a hook they are logged.
#include <QString>

class TSession;

namespace sessionerrors {

void Show(const TSession& session, const QString& text);

}  // namespace sessionerrors
