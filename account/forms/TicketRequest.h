#pragma once
// The support request a dialog sends (TATicketForm, TASignForm): a watched operation without a
// panel, the dialog disabled and, from the first tick, the hourglass; Cnt 0 while it runs, then
// 1 or -1. Only a positive request number counts: the request is then listed first in the
// session's requests (and the shell told), the dialog shows `sent` or `failed` and closes.
#include <QDialog>
#include <QString>

#include <optional>

#include "service/ServiceCall.h"
#include "ui/WatchedOperation.h"

class TSession;

namespace account {

class TicketRequest {
public:
    TicketRequest(QDialog* dialog, TSession& session, ui::Shell& shell)
        : dialog_(dialog), session_(session), shell_(shell) {}

    struct Texts {
        QString request;  // the request text (BuildSupportRequest, BuildSignatureRequest)
        QString textIn;   // the request as listed (Text_in)
        QString sent;     // the message of a request taken
        QString failed;   // the message of a failure
    };
    // Starts the request through `post` (the web request library when empty); false when one
    // runs already.
    bool Start(const Texts& texts, const service::Post& post);
    bool Running() const { return op_.Running(); }
    QTimer* Timer() const { return op_.Timer(); }

private:
    void Done(const std::optional<QString>& id, const Texts& texts);

    QDialog* dialog_;
    TSession& session_;
    ui::Shell& shell_;
    ui::WatchedOperation<std::optional<QString>> op_{dialog_, session_, &shell_, "Timer2"};
};

}  // namespace account
