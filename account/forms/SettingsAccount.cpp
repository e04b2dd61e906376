// The sending sheet of the settings page: the centre list, the credentials group with
// "Сменить пользователя" and its check against the service, the choice of the active centre,
// and the credentials and proxy dialogs the page opens.
#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QListWidgetItem>
#include <QMenu>
#include <QTimer>

#include "account/CredentialChange.h"
#include "account/forms/FormTools.h"
#include "account/forms/SettingsPage.h"
#include "account/forms/TANLPForm.h"
#include "account/forms/TASetForm.h"
#include "messaging/VendorRequests.h"
#include "model/TSession.h"
#include "model/TextRules.h"
#include "ui/ProgressPanel.h"

namespace {

bool IsGateway(int id) { return messaging::IsGatewayCentre(id); }

TSMSCenter* Centre(TSession& s, int id) {
    const int i = s.IndexOfSMSc(id);
    return i < 0 ? nullptr : s.SMSCs[static_cast<std::size_t>(i)].get();
}

void MarkFilled(QLineEdit* edit) { account::MarkFilled(edit, !text::Trim(edit->text()).isEmpty()); }

}  // namespace

void SettingsPage::RzTabSheet2Show() {
    if (!sendingShown_) {
        sendingShown_ = true;
        FillCentreList();
        account::EnsureActiveCentre(session_);
        if (session_.ActiveSMSC) ReloadControlsForSMSC(session_.ActiveSMSC->ID);
    }
    // Opening the "Настройки" menu shows this page; the check's progress panel would close the
    // menu the user is opening, so the check starts once no menu is open.
    QTimer::singleShot(0, this, [this] {
        if (auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget())) {
            connect(
                menu, &QMenu::aboutToHide, this,
                [this] { QTimer::singleShot(0, this, [this] { shell_.RefreshBalance(); }); },
                Qt::SingleShotConnection);
            return;
        }
        shell_.RefreshBalance();
    });
}

void SettingsPage::FillCentreList() {
    fillingCentres_ = true;
    centreList_->clear();
    for (const auto& c : session_.SMSCs) {
        auto* item = new QListWidgetItem(c->Name, centreList_);
        item->setData(Qt::UserRole, c->ID);
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        item->setCheckState(Qt::Unchecked);
    }
    fillingCentres_ = false;
    ShowActiveCentre();
}

void SettingsPage::ShowActiveCentre() {
    const int active = session_.ActiveSMSC ? session_.ActiveSMSC->ID : -1;
    if (sendingShown_ && centreList_->count() != static_cast<int>(session_.SMSCs.size())) {
        FillCentreList();  // which ends here again with the list in step
        return;
    }
    fillingCentres_ = true;
    for (int row = 0; row < centreList_->count(); ++row) {
        QListWidgetItem* item = centreList_->item(row);
        const bool on = item->data(Qt::UserRole).toInt() == active;
        item->setCheckState(on ? Qt::Checked : Qt::Unchecked);
        if (on) centreList_->setCurrentRow(row);
    }
    fillingCentres_ = false;
    for (QAction* action : centreActions_->actions())
        action->setChecked(action->data().toInt() == active);
    if (QAction* n28 = Offered(QStringLiteral("N28"))) n28->setEnabled(!IsGateway(active));
}

void SettingsPage::ShowCredentials() {
    // Filled from the session: nothing is edited by the user yet.
    login_->setText(session_.Login);
    pswd_->setText(session_.Pswd);
    credentials_ = {};
    changeUser_->setEnabled(false);
    MarkFilled(login_);
    MarkFilled(pswd_);
}

int SettingsPage::ReloadControlsForSMSC(int SMSC_ID) {
    TSMSCenter* centre = Centre(session_, SMSC_ID);
    if (!centre) return -1;
    // The vendor's signatures too (the account check keeps its centre's list in step): coming
    // back from a gateway, its signatures must not stay in the mailing's signature box.
    account::LoadCentreAccount(session_, *centre);
    const bool gateway = IsGateway(SMSC_ID);
    ShowCredentials();
    signList_->clear();
    accountGroup_->setEnabled(true);
    signsGroup_->setEnabled(true);
    changeUser_->setText(gateway ? QStringLiteral("Проверить")
                                 : QStringLiteral("Сменить пользователя"));
    ShowSignButtons();
    ShowActiveCentre();
    emit shell_.Events().signaturesChanged();
    emit shell_.Events().accountDataChanged();
    return 0;
}

bool SettingsPage::ChooseCentre(int id) {
    TSMSCenter* centre = Centre(session_, id);
    if (!centre) {
        ShowActiveCentre();
        return false;
    }
    if (check_.Running()) {  // the check of the centre shown runs: stay with it
        ShowActiveCentre();
        return false;
    }
    const bool changed = account::ActivateCentre(session_, *centre);
    ReloadControlsForSMSC(id);
    if (changed) emit shell_.Events().centreChanged();
    shell_.RefreshBalance();
    return true;
}

void SettingsPage::RzEdit1Change() {
    credentials_ = account::AfterLoginEdit(credentials_);
    changeUser_->setEnabled(credentials_.buttonEnabled);
    MarkFilled(login_);
    requestSign_->setEnabled(!text::Trim(login_->text()).isEmpty());
}

void SettingsPage::RzMaskEdit2Change() {
    credentials_ = account::AfterPasswordEdit(credentials_);
    changeUser_->setEnabled(credentials_.buttonEnabled);
    MarkFilled(pswd_);
}

void SettingsPage::RzButton13Click() {
    TSMSCenter* active = session_.ActiveSMSC;
    if (active && IsGateway(active->ID)) {
        // A gateway's account is only checked by asking the gateway for the balance.
        account::StoreGatewayAccount(session_, login_->text(), pswd_->text());
        emit shell_.Events().accountDataChanged();
        shell_.RefreshBalance();
        return;
    }
    if (check_.Running()) return;
    const std::optional<service::VendorCredentials> proposed =
        service::VendorCredentials::Proposed(session_, login_->text(), pswd_->text());
    if (!proposed) return;
    service::CallJob job{
        service::ServiceCall::Vendor(service::ServiceBaseUrl(), service::script::kCheckClient,
                                     *proposed, account::BuildCheckClientRequest(*proposed),
                                     session_.GetProxyAsString()),
        post_};
    ui::Watch watch;
    watch.caption = QStringLiteral("Проверка регистрационных данных ...");
    watch.status = watch.caption;
    watch.pendingCnt = 0;
    const QString login = proposed->Login();
    const QString passwd = proposed->Passwd();
    check_.Start(
        watch, std::move(job),
        [](service::CallJob j) { return account::CheckClientOutcome(j.Run().text); },
        {.done = [this, login, passwd](int outcome) { CheckClientDone(outcome, login, passwd); },
         .cnt = [](int outcome) { return outcome; }});
}

void SettingsPage::CheckClientDone(int outcome, const QString& login, const QString& passwd) {
    if (outcome == -2) {
        shell_.MMessageBox(1, 0, QStringLiteral("0=Подобного пользователя не зарегистрировано"));
        return;
    }
    if (shell_.MMessageBox(1, 1,
                           QStringLiteral("0=Подобный пользователь существует.\n0=Вы "
                                          "действительно желаете сменить пользователя?")) != 0)
        return;
    // The checked pair, not what the fields hold now. The pages clear their lists of the
    // previous user's history and invoices on the events.
    account::ApplyUserChange(session_, login, passwd);
    emit shell_.Events().historyCleared();
    emit shell_.Events().mailingsChanged();
    emit shell_.Events().accountDataChanged();
    shell_.RefreshBalance();
}

void SettingsPage::N28Click() {
    {
        TANLPForm form(session_, shell_, shell_.Window());
        if (post_) form.SetTransport(post_);
        form.exec();
    }
    emit shell_.Events().accountDataChanged();
    shell_.RefreshBalance();
}

void SettingsPage::RzButton31Click() {
    {
        TASetForm form(session_, shell_.Window());
        form.exec();
    }
    shell_.RefreshBalance();
}
