/*
 * Passes a session error text to the session's OnError hook, or logs it as a Qt warning when no
 * hook is set.
 */
#include "model/SessionErrors.h"

#include "model/TSession.h"

void sessionerrors::Show(const TSession& session, const QString& text) {
    if (session.OnError)
        session.OnError(text);
    else
        qWarning("%s", qPrintable(text));
}
