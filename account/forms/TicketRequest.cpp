/*
 * Runs one support request at a time as a watched operation and reports the outcome through its
 * dialog. Start disables the dialog and starts the call, and the worker turns the reply into an
 * optional request number. Done then enables the dialog again, records or reports the outcome, and
 * closes the dialog.
 */
#include "account/forms/TicketRequest.h"

#include "account/SupportRequests.h"
#include "model/TSession.h"

namespace account {

bool TicketRequest::Start(const Texts& texts, const service::Post& post) {
    if (op_.Running()) return false;
    service::CallJob job{
        service::ServiceCall::Vendor(service::ServiceBaseUrl(), service::script::kSendTicket,
                                     service::VendorCredentials::Of(session_), texts.request,
                                     session_.GetProxyAsString()),
        post};
    ui::Watch w;  // no panel: the dialog shows the hourglass
    w.status = QStringLiteral("Отправка запроса ...");
    w.pendingCnt = 0;
    w.hourglass = true;
    // The dialog stays disabled for the whole call; Done enables it again on both outcomes.
    dialog_->setEnabled(false);
    // The done lambda captures texts by value because the caller's Texts may be gone when the call
    // ends; a request number counts as 1, no number as -1.
    return op_.Start(w, std::move(job),
                     [](service::CallJob j) { return TicketNumber(j.Run().text); },
                     {.done = [this, texts](std::optional<QString> id) { Done(id, texts); },
                      .cnt = [](const std::optional<QString>& id) { return id ? 1 : -1; }});
}

void TicketRequest::Done(const std::optional<QString>& id, const Texts& texts) {
    dialog_->setEnabled(true);
    if (id) {
        AddSentTicket(session_, *id, texts.textIn, datetime::Now());
        emit shell_.Events().accountDataChanged();
        shell_.MMessageBox(0, 0, texts.sent);
    } else {
        shell_.MMessageBox(2, 0, texts.failed);
    }
    // The dialog closes with accept on failure as well as on success.
    dialog_->accept();
}

}  // namespace account
