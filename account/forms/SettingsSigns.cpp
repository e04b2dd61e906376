// The signature list's commands of the settings page: deleting a signature and opening the
// signature dialog.
#include "account/SupportRequests.h"
#include "account/forms/SettingsPage.h"
#include "account/forms/TASignForm.h"
#include "model/TSession.h"

void SettingsPage::ShowSignButtons() {
    // A gateway centre gets "Добавить". Any other active centre, or no active centre, gets
    // "Запросить".
    const bool gateway = session_.ActiveSMSC && service::IsGatewayCentre(session_.ActiveSMSC->ID);
    requestSign_->setText(gateway ? QStringLiteral("Добавить") : QStringLiteral("Запросить"));
    requestSign_->setToolTip(gateway ? QStringLiteral("Добавить новую подпись")
                                     : QStringLiteral("Запросить новую подпись"));
}

// The button is enabled while the list has rows, whatever is selected.
void SettingsPage::RzListView2Click() { deleteSign_->setEnabled(signList_->count() > 0); }

void SettingsPage::RzButton12Click() {
    QListWidgetItem* item = signList_->currentItem();
    // Stops when no row is selected or while a deletion is still running, so two deletions never
    // overlap.
    if (!item || !item->isSelected() || signDelete_.Running()) return;
    const QString sign = item->text();
    if (shell_.MMessageBox(1, 1, QStringLiteral("0=Удалить подпись: ") + sign + u'?') != 0) return;
    // Any active centre other than ID 0 edits the local list. ID 0, or no active centre at all,
    // goes on to the service call below.
    if (session_.ActiveSMSC && session_.ActiveSMSC->ID != 0) {
        // A gateway's own list: the signature with this text, wherever it stands in each list.
        account::RemoveGatewaySignature(session_, sign);
        emit shell_.Events().signaturesChanged();
        RzListView2Click();
        return;
    }
    const service::VendorCredentials vendor = service::VendorCredentials::Of(session_);
    service::CallJob job{service::ServiceCall::Vendor(
                             service::ServiceBaseUrl(), service::script::kDeleteSign, vendor,
                             account::BuildDeleteSignRequest(GetInstallationId(), vendor, sign),
                             session_.GetProxyAsString()),
                         post_};
    ui::Watch w;
    w.caption = QStringLiteral("Удаление подписи ...");
    w.status = w.caption;
    w.pendingCnt = 0;
    // The worker runs the job and judges its reply text. done receives that bool, and cnt maps it
    // to the count the watch reports.
    signDelete_.Start(w, std::move(job),
                      [](service::CallJob j) { return account::SignDeleted(j.Run().text); },
                      {.done = [this](bool deleted) { SignDeleted(deleted); },
                       .cnt = [](const bool& deleted) { return deleted ? -1 : -2; }});
}

void SettingsPage::SignDeleted(bool deleted) {
    // Re-enabled from the row count first, so the button is right on both outcomes.
    deleteSign_->setEnabled(signList_->count() > 0);
    if (deleted) {
        shell_.MMessageBox(0, 0, QStringLiteral("0=Подпись удалена"));
        // An emptied signature store disables deletion. Otherwise the first row becomes current
        // again.
        if (session_.Signs.IsEmpty())
            deleteSign_->setEnabled(false);
        else if (signList_->count() > 0)
            signList_->setCurrentRow(0);
    } else {
        shell_.MMessageBox(2, 0,
                           QStringLiteral("255=Извините, произошла ошибка при удалении подписи"));
    }
    signList_->setFocus();
    shell_.RefreshBalance();  // the service's list comes back with the account data
}

void SettingsPage::RzButton14Click() {
    // The signature dialog is modal over the main window and uses this page's transport when one
    // has been set.
    TASignForm form(session_, shell_, shell_.Window());
    if (post_) form.SetTransport(post_);
    form.exec();
}
