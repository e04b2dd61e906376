/*
 * Lets the user ask the vendor service to change the account's login and password. The three
 * fields start with the vendor pair read once at construction. Each edit runs FieldChange, which
 * cuts the texts, recolours the fields and decides whether "Отправить запрос" may be pressed.
 * RzButton1Click confirms with the user and runs the change request as a watched operation while
 * the dialog is disabled. ChangeDone then reports the outcome, stores the new pair in the session
 * only on success, and closes the dialog.
 */
#include "account/forms/TANLPForm.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

#include "account/AccountAnswers.h"
#include "account/CredentialChange.h"
#include "account/forms/ButtonHover.h"
#include "messaging/VendorRequests.h"
#include "model/TSession.h"
#include "model/TextRules.h"
#include "ui/Shell.h"

namespace {

// Green (#008000) for true, red (#FF0000) for false; FieldChange uses it for filled fields and for
// the password match.
QString Colour(bool green) { return green ? QStringLiteral("#008000") : QStringLiteral("#FF0000"); }

}  // namespace

TANLPForm::TANLPForm(TSession& session, ui::Shell& shell, QWidget* parent)
    : QDialog(parent), session_(session), shell_(shell) {
    setObjectName(QStringLiteral("ANLPForm"));
    setWindowTitle(QStringLiteral("Изменение учетных данных"));
    auto* layout = new QVBoxLayout(this);
    auto* title = new QLabel(QStringLiteral("Изменение учетных данных"), this);
    title->setObjectName(QStringLiteral("RzLabel1"));
    QFont bold = title->font();
    bold.setBold(true);
    title->setFont(bold);
    auto* line = new QLabel(
        QStringLiteral("Введите желаемые (новые) учетные данные: имя пользователя и пароль"), this);
    line->setObjectName(QStringLiteral("RzLabel2"));
    line->setWordWrap(true);
    layout->addWidget(title);
    layout->addWidget(line);

    auto* form = new QFormLayout;
    login_ = new QLineEdit(this);
    login_->setObjectName(QStringLiteral("RzEdit1"));
    login_->setMaxLength(11);
    pswd_ = new QLineEdit(this);
    pswd_->setObjectName(QStringLiteral("RzMaskEdit2"));
    pswd_->setEchoMode(QLineEdit::Password);
    confirm_ = new QLineEdit(this);
    confirm_->setObjectName(QStringLiteral("RzMaskEdit1"));
    confirm_->setEchoMode(QLineEdit::Password);
    form->addRow(QStringLiteral("Имя пользователя для отправки (login):"), login_);
    form->addRow(QStringLiteral("Пароль для отправки:"), pswd_);
    form->addRow(QStringLiteral("Подтверждение пароля:"), confirm_);
    layout->addLayout(form);
    show_ = new QCheckBox(QStringLiteral(" Показать пароль"), this);
    show_->setObjectName(QStringLiteral("RzCheckBox1"));
    layout->addWidget(show_);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    send_ = new QPushButton(QStringLiteral("Отправить запрос"), this);
    send_->setObjectName(QStringLiteral("RzButton1"));
    // Disabled until FieldChange has judged the fields; the call below does that for the initial
    // pair.
    send_->setEnabled(false);
    cancel_ = new QPushButton(QStringLiteral("Отмена"), this);
    cancel_->setObjectName(QStringLiteral("RzButton2"));
    buttons->addWidget(send_);
    buttons->addWidget(cancel_);
    layout->addLayout(buttons);

    // On show: the vendor account's current pair in all three fields.
    current_ = service::VendorCredentials::Of(session_);
    login_->setText(current_.Login());
    pswd_->setText(current_.Passwd());
    confirm_->setText(current_.Passwd());
    for (QLineEdit* edit : {login_, pswd_, confirm_})
        connect(edit, &QLineEdit::textChanged, this, [this, edit] { FieldChange(edit); });
    FieldChange(confirm_);
    connect(show_, &QCheckBox::toggled, this, [this](bool on) {
        // While a request runs the whole dialog is disabled, which also makes pswd_ report
        // disabled, so toggling then changes nothing.
        if (!pswd_->isEnabled()) return;
        const auto mode = on ? QLineEdit::Normal : QLineEdit::Password;
        pswd_->setEchoMode(mode);
        confirm_->setEchoMode(mode);
    });
    connect(send_, &QPushButton::clicked, this, [this] { RzButton1Click(); });
    account::GreenOnHover(send_);
    connect(cancel_, &QPushButton::clicked, this, &QDialog::reject);
}

void TANLPForm::FieldChange(QLineEdit* edited) {
    // setText below emits textChanged and re-enters this method; the flag ends that re-entry at
    // once.
    if (cutting_) return;
    cutting_ = true;
    for (QLineEdit* edit : {login_, pswd_, confirm_}) {
        const QString cut = account::CutCredential(edit->text());
        if (cut != edit->text()) edit->setText(cut);
    }
    cutting_ = false;
    // The button's state is decided on trimmed texts, compared with the pair read at construction.
    send_->setEnabled(account::CanRequestCredentialChange(
        text::Trim(login_->text()), text::Trim(pswd_->text()), text::Trim(confirm_->text()),
        current_.Login(), current_.Passwd()));
    // The match is tested on untrimmed texts: password "abc" with confirmation "ab" gives a red
    // border on the confirmation field.
    const QString match = Colour(confirm_->text() == pswd_->text());
    const QString filled = Colour(!text::Trim(edited->text()).isEmpty());
    // An edit of the confirmation field sets both its text colour and its border; an edit of
    // another field colours that field and refreshes only the confirmation's border.
    if (edited == confirm_) {
        confirm_->setStyleSheet(QStringLiteral("QLineEdit { color: %1; border: 1px solid %2; "
                                               "padding: 2px; }")
                                    .arg(filled, match));
    } else {
        edited->setStyleSheet(
            QStringLiteral("QLineEdit { color: %1; border: 1px solid %1; padding: 2px; }")
                .arg(filled));
        confirm_->setStyleSheet(
            QStringLiteral("QLineEdit { border: 1px solid %1; padding: 2px; }").arg(match));
    }
}

void TANLPForm::RzButton1Click() {
    // Also guards direct calls: nothing is sent while a request runs or while the button is
    // disabled.
    if (change_.Running() || !send_->isEnabled()) return;
    if (shell_.MMessageBox(1, 1, QStringLiteral("0=Изменить текущие учетные данные на новые ?")) !=
        0)
        return;
    // The trimmed new pair is captured here and handed to ChangeDone, so the session gets exactly
    // the values that were sent.
    const QString newLogin = text::Trim(login_->text());
    const QString newPswd = text::Trim(pswd_->text());
    service::CallJob job{
        service::ServiceCall::Vendor(service::ServiceBaseUrl(), service::script::kChangeCredentials,
                                     current_,
                                     account::BuildChangeCredentialsRequest(
                                         GetInstallationId(), current_, newLogin, newPswd),
                                     session_.GetProxyAsString()),
        post_};
    ui::Watch watch;  // no panel: the dialog shows the hourglass
    watch.status = QStringLiteral("Отправка запроса ...");
    watch.pendingCnt = 0;
    watch.hourglass = true;
    setEnabled(false);  // at once, not at the first tick: nothing may close the dialog now
    change_.Start(
        watch, std::move(job),
        [](service::CallJob j) { return account::ChangeCredentialsOutcome(j.Run().text); },
        {.done = [this, newLogin, newPswd](int outcome) { ChangeDone(outcome, newLogin, newPswd); },
         .cnt = [](int outcome) { return outcome; }});
}

void TANLPForm::reject() {
    // Escape and "Отмена" both end up here, because the button's clicked signal calls the virtual
    // reject.
    if (change_.Running()) return;
    QDialog::reject();
}

void TANLPForm::ChangeDone(int outcome, const QString& login, const QString& passwd) {
    setEnabled(true);
    // 1 means the service changed the pair, so only then does the session take it; -1 gets the
    // change-error message, and any other value gets the sending-error message.
    if (outcome == 1) {
        account::ApplyCredentialChange(session_, login, passwd);
        shell_.MMessageBox(0, 0, QStringLiteral("0=Учетные данные успешно изменены"));
    } else if (outcome == -1) {
        shell_.MMessageBox(2, 0,
                           QStringLiteral("255=Извините, произошла ошибка при изменении учетных "
                                          "данных"));
    } else {
        shell_.MMessageBox(2, 0,
                           QStringLiteral("255=Извините, произошла ошибка при отправке запроса"));
    }
    // The dialog closes after every outcome, failures included.
    accept();
}
