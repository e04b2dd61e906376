/*
 * Asks for a new sender signature of up to 11 characters. The field starts with a grey sample
 * text, which the event filter removes on the first click or printable key. Every user edit goes
 * through RzEdit1Change, which warns about phone numbers and cuts the text down to what
 * CleanSignature keeps. "Готово" runs RzButton1Click, which either adds the signature to the
 * gateway's list at once or hands a support request to the TicketRequest member. When that request
 * ends, the member shows the outcome and closes the dialog, and Cancel does nothing while it runs.
 */
#include "account/forms/TASignForm.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QVBoxLayout>

#include "account/SupportRequests.h"
#include "account/forms/ButtonHover.h"
#include "account/forms/FormTools.h"
#include "model/TSession.h"
#include "model/TextRules.h"
#include "ui/Shell.h"

TASignForm::TASignForm(TSession& session, ui::Shell& shell, QWidget* parent)
    : QDialog(parent), session_(session), shell_(shell) {
    setObjectName(QStringLiteral("ASignForm"));
    setWindowTitle(QStringLiteral("Подпись"));
    auto* layout = new QVBoxLayout(this);
    auto* group = account::Group(QStringLiteral("RzGroupBox1"), QStringLiteral(" Подпись: "), this);
    auto* g = new QVBoxLayout(group);
    auto* rule = new QLabel(QStringLiteral("Подпись должна представлять собой 11 цифро-буквенных "
                                           "символов, только латиница"),
                            group);
    rule->setWordWrap(true);
    auto* examples = new QLabel(QStringLiteral("Например: Magazin-24 или TAXI Vezet"), group);
    // The sample text is real field content, so sample_ starts true and the grey style marks it
    // until the event filter or an edit clears both.
    sign_ = new QLineEdit(QStringLiteral("Test Sign"), group);
    sign_->setObjectName(QStringLiteral("RzEdit1"));
    sign_->setMaxLength(11);
    sign_->setAccessibleName(QStringLiteral("Подпись"));
    sign_->setStyleSheet(QStringLiteral("QLineEdit { color: #7A7A7A; }"));
    // Without this filter the sample text would not disappear on the first click or keystroke.
    sign_->installEventFilter(this);
    g->addWidget(rule);
    g->addWidget(examples);
    g->addWidget(sign_);
    layout->addWidget(group);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    done_ = new QPushButton(QStringLiteral("Готово"), this);
    done_->setObjectName(QStringLiteral("RzButton1"));
    done_->setDefault(true);  // Enter in the field
    cancel_ = new QPushButton(QStringLiteral("Отмена"), this);
    cancel_->setObjectName(QStringLiteral("RzButton2"));
    // Only "Готово" should answer Enter; an auto-default "Отмена" would become the default button
    // whenever it took focus.
    cancel_->setAutoDefault(false);
    buttons->addWidget(done_);
    buttons->addWidget(cancel_);
    layout->addLayout(buttons);
    account::GreenOnHover(done_);
    // textEdited fires only for user edits and not for setText, so writing the cleaned text back
    // does not start another check.
    connect(sign_, &QLineEdit::textEdited, this, [this] { RzEdit1Change(); });
    connect(done_, &QPushButton::clicked, this, [this] { RzButton1Click(); });
    connect(cancel_, &QPushButton::clicked, this, &QDialog::reject);
}

// True only when a centre is active and its ID is a gateway centre; with no active centre, the
// vendor request path is taken.
bool TASignForm::Gateway() const {
    return session_.ActiveSMSC && service::IsGatewayCentre(session_.ActiveSMSC->ID);
}

void TASignForm::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // The tool tip is set on every show because the active centre may differ between showings.
    done_->setToolTip(Gateway() ? QStringLiteral("Добавить новую подпись")
                                : QStringLiteral("Отправить запрос на новую подпись"));
    sign_->setFocus();
}

bool TASignForm::eventFilter(QObject* watched, QEvent* event) {
    // The sample text goes with the first click, or with the first character typed over it.
    if (watched == sign_ && sample_) {
        const bool click = event->type() == QEvent::MouseButtonPress;
        // Only a key that yields a printable character clears the sample; arrows, Tab and modifier
        // keys leave it in place.
        const bool typing = event->type() == QEvent::KeyPress &&
                            !static_cast<QKeyEvent*>(event)->text().isEmpty() &&
                            static_cast<QKeyEvent*>(event)->text()[0].isPrint();
        if (click || typing) {
            sample_ = false;
            sign_->clear();
            sign_->setStyleSheet({});
        }
    }
    // The event is never swallowed, so the click or key still reaches the now empty field.
    return QDialog::eventFilter(watched, event);
}

void TASignForm::RzEdit1Change() {
    // Blocks re-entry while the cleaned text is being written back.
    if (cleaning_) return;
    sample_ = false;
    const QString typed = sign_->text();
    // A phone-like text is only warned about; it stays in the field and is cleaned like any other.
    if (account::LooksLikePhone(typed)) {
        shell_.MMessageBox(1, 0,
                           QStringLiteral("0=Извините, но подпись не может быть номером телефона"));
        sign_->setFocus();
    }
    const QString clean = account::CleanSignature(typed);
    if (clean != typed) {
        cleaning_ = true;
        // The caret is clamped to the cleaned length: if "ab#c" with the caret at 4 is cleaned to
        // "abc", the caret goes to 3.
        const int caret = std::min<int>(sign_->cursorPosition(), clean.size());
        sign_->setText(clean);
        sign_->setCursorPosition(caret);
        cleaning_ = false;
    }
    // The field is marked by whether anything survived cleaning.
    account::MarkFilled(sign_, !clean.isEmpty());
}

void TASignForm::RzButton1Click() {
    // A second click while a request is out is ignored.
    if (request_.Running()) return;
    // The untouched sample "Test Sign" is sent exactly as shown; anything typed is trimmed first.
    const QString sign = sample_ ? sign_->text() : text::Trim(sign_->text());
    if (text::Trim(sign).isEmpty()) {
        shell_.MMessageBox(1, 0, QStringLiteral("0=Извините, но подпись не может быть пустой"));
        sign_->setFocus();
        return;
    }
    if (Gateway()) {
        if (shell_.MMessageBox(1, 1, QStringLiteral("0=Добавить новую подпись: ") + sign + u'?') !=
            0)
            return;
        // A false result is reported as a duplicate signature, and the dialog stays open.
        if (!account::AddGatewaySignature(session_, sign)) {
            shell_.MMessageBox(1, 0, QStringLiteral("0=Извините, но такая подпись уже добавлена"));
            return;
        }
        // Listeners are told before the dialog closes, so their lists show the new signature.
        emit shell_.Events().signaturesChanged();
        accept();
        return;
    }
    if (shell_.MMessageBox(
            1, 1, QStringLiteral("0=Отправить запрос на новую подпись: ") + sign + u'?') != 0)
        return;
    // The request carries the vendor centre's credentials from VendorCredentials::Of, whichever
    // centre is active.
    const service::VendorCredentials vendor = service::VendorCredentials::Of(session_);
    // The dialog stays open here; TicketRequest disables it, shows the sent or failed text when
    // the call ends, and then closes it.
    request_.Start(
        {account::BuildSignatureRequest(GetInstallationId(), vendor, sign),
         QStringLiteral("Запрос на новую подпись: ") + sign,
         QStringLiteral("0=Ваш запрос успешно отправлен  и будет рассмотрен в течении суток.\n"
                        "0=Спасибо за обращение!"),
         QStringLiteral("255=Извините, произошла ошибка при отправке запроса")},
        post_);
}

void TASignForm::reject() {
    // Both "Отмена" and Escape come through here, so closing is refused while the request runs.
    if (request_.Running()) return;
    QDialog::reject();
}
