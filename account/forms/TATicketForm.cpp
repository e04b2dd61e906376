/*
 * Collects a request type from an editable combo box and a one-line text. It then either sends
 * them as a support request through the TicketRequest member or opens a support e-mail link built
 * from the same values. Memo1Change keeps the text clean and enables both send buttons only while
 * the trimmed text is non-empty. The e-mail label works like the e-mail button and under the same
 * condition. Enter in the memo sends instead of adding a line, and closing is refused while the
 * request runs.
 */
#include "account/forms/TATicketForm.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTextCursor>
#include <QVBoxLayout>

#include "account/SupportRequests.h"
#include "account/forms/ButtonHover.h"
#include "account/forms/FormTools.h"
#include "model/Notices.h"
#include "model/TSession.h"
#include "model/TextRules.h"
#include "ui/Clickable.h"
#include "ui/Desktop.h"
#include "ui/Shell.h"

TATicketForm::TATicketForm(TSession& session, ui::Shell& shell, QWidget* parent)
    : QDialog(parent), session_(session), shell_(shell) {
    setObjectName(QStringLiteral("ATicketForm"));
    setWindowTitle(QStringLiteral(" Запрос службе поддержки"));
    auto* layout = new QVBoxLayout(this);
    auto* group = account::Group(QStringLiteral("RzGroupBox1"),
                                 QStringLiteral(" Запрос службе поддержки: "), this);
    auto* g = new QVBoxLayout(group);
    auto* typeCaption = new QLabel(QStringLiteral("Укажите тип запроса*:"), group);
    type_ = new QComboBox(group);
    type_->setObjectName(QStringLiteral("ComboBox1"));
    // The combo is editable so any text can be typed, but NoInsert keeps typed text out of the
    // list; Type maps whatever is shown to the type that will be sent.
    type_->setEditable(true);
    type_->setInsertPolicy(QComboBox::NoInsert);
    type_->addItems(account::TicketTypes());
    type_->setCurrentIndex(0);
    typeCaption->setBuddy(type_);
    type_->lineEdit()->setAccessibleName(QStringLiteral("Укажите тип запроса*:"));
    auto* textCaption = new QLabel(QStringLiteral("Введите текст запроса*:"), group);
    memo_ = new QPlainTextEdit(group);
    memo_->setObjectName(QStringLiteral("Memo1"));
    memo_->setAccessibleName(QStringLiteral("Введите текст запроса*:"));
    // With Tab moving focus, the user cannot type tab characters into the memo.
    memo_->setTabChangesFocus(true);
    memo_->installEventFilter(this);
    textCaption->setBuddy(memo_);
    mailLabel_ = new QLabel(QStringLiteral("Вы также можете написать нам напрямую: ") +
                                QString::fromUtf16(notices::kSupportEmail),
                            group);
    mailLabel_->setObjectName(QStringLiteral("RzLabel3"));
    mailLabel_->setCursor(Qt::PointingHandCursor);
    // Clicking the address does nothing until the memo has text, the same rule as for the e-mail
    // button.
    ui::OnClick(mailLabel_, [this] {
        if (mail_->isEnabled()) RzButton3Click();
    });
    g->addWidget(typeCaption);
    g->addWidget(type_);
    g->addWidget(textCaption);
    g->addWidget(memo_, 1);
    g->addWidget(mailLabel_);
    layout->addWidget(group, 1);

    auto* buttons = new QHBoxLayout;
    send_ = new QPushButton(QStringLiteral("Отправить запрос"), this);
    send_->setObjectName(QStringLiteral("RzButton1"));
    mail_ = new QPushButton(QStringLiteral("Отправить письмо"), this);
    mail_->setObjectName(QStringLiteral("RzButton3"));
    cancel_ = new QPushButton(QStringLiteral("Отмена"), this);
    cancel_->setObjectName(QStringLiteral("RzButton2"));
    // No button is auto-default, so Enter never clicks a focused button; in the memo, the event
    // filter turns Enter into a send.
    for (QPushButton* b : {send_, mail_, cancel_}) {
        b->setAutoDefault(false);
        buttons->addWidget(b);
    }
    // Both send buttons start disabled because the memo starts empty; Memo1Change enables them.
    send_->setEnabled(false);
    mail_->setEnabled(false);
    account::GreenOnHover(send_);
    account::GreenOnHover(mail_);
    layout->addLayout(buttons);
    connect(memo_, &QPlainTextEdit::textChanged, this, [this] { Memo1Change(); });
    connect(send_, &QPushButton::clicked, this, [this] { RzButton1Click(); });
    connect(mail_, &QPushButton::clicked, this, [this] { RzButton3Click(); });
    connect(cancel_, &QPushButton::clicked, this, &QDialog::reject);
    resize(460, 340);
}

bool TATicketForm::eventFilter(QObject* watched, QEvent* event) {
    if (watched == memo_ && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        // Return and Enter are swallowed, so the keyboard never puts a line break into the memo;
        // RzButton1Click itself refuses an empty text.
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            RzButton1Click();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void TATicketForm::Memo1Change() {
    // setPlainText below emits textChanged again, and this flag stops that nested call.
    if (cleaning_) return;
    const QString clean = account::CleanTicketText(memo_->toPlainText());
    if (clean != memo_->toPlainText()) {
        cleaning_ = true;
        // The caret is clamped to the new length so it stays inside the shortened text; for
        // example, a caret at 10 in a text cleaned to 8 characters moves to 8.
        const int caret = std::min<int>(memo_->textCursor().position(), clean.size());
        memo_->setPlainText(clean);
        QTextCursor c = memo_->textCursor();
        c.setPosition(caret);
        memo_->setTextCursor(c);
        cleaning_ = false;
    }
    // A text of only blanks counts as empty for both buttons and for the mark.
    const bool filled = !text::Trim(clean).isEmpty();
    send_->setEnabled(filled);
    mail_->setEnabled(filled);
    account::MarkFilled(memo_, filled);
}

QString TATicketForm::Type() const { return account::TicketType(type_->currentText()); }

void TATicketForm::RzButton1Click() {
    // Ignored while a request is out, which also covers Enter pressed in the memo during that
    // time.
    if (request_.Running()) return;
    const QString text = text::Trim(memo_->toPlainText());
    if (text.isEmpty()) {
        shell_.MMessageBox(1, 0, QStringLiteral("0=Извините, но запрос должен содержать текст"));
        memo_->setFocus();
        return;
    }
    // Any result but 0 from the question returns without sending.
    if (shell_.MMessageBox(1, 1, QStringLiteral("0=Отправить запрос: ") + text + u'?') != 0) return;
    const QString type = Type();
    const service::VendorCredentials vendor = service::VendorCredentials::Of(session_);
    // Passes the body from BuildSupportRequest, the "type: text" entry as listed, and the two
    // messages. The failure message also names the support address, so the user can write instead.
    request_.Start({account::BuildSupportRequest(GetInstallationId(), vendor, type, text),
                    type + QStringLiteral(": ") + text,
                    QStringLiteral("0=Ваш запрос успешно отправлен и будет рассмотрен в течении "
                                   "суток.\n0=Спасибо за обращение!"),
                    QStringLiteral("255=Извините, произошла ошибка при отправке запроса, просим "
                                   "проверить соединение с Интернет или отправить нам электронное "
                                   "письмо с запросом на адрес: ") +
                        QString::fromUtf16(notices::kSupportEmail) + u' '},
                   post_);
}

void TATicketForm::RzButton3Click() {
    if (shell_.MMessageBox(
            1, 1, QStringLiteral("0=Отправить электронное письмо с запросом службе поддержки?")) !=
        0)
        return;
    // Builds the link from the type, the session login and the memo's current trimmed text. The
    // program sends nothing itself; it hands the link to the desktop.
    ui::OpenExternal(account::SupportMailLink(Type(), ui::ApplicationTitle(), session_.Login,
                                              text::Trim(memo_->toPlainText())));
}

void TATicketForm::reject() {
    // While the request runs, "Отмена", Escape and the window close all do nothing.
    if (request_.Running()) return;
    QDialog::reject();
}
