// The e-mail editor of the mailings section (page TabSheet11 of RzPageControl3): the sender
// box RzComboBox4 with the sender addresses of the settings, the subject RzEdit8, the letter
// text RzMemo4 and "Отправить" RzButton38, whose send is EmailSendFlow's.
#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "account/email/SmtpSettings.h"
#include "messaging/forms/EmailSendFlow.h"
#include "messaging/forms/MailingsPage.h"
#include "model/TSession.h"
#include "model/TextRules.h"

namespace {

// The sender box's placeholder for a mailing without an address. RzComboBox4Change and FillSenders
// treat it like a blank, so it is never stored and never coloured as chosen.
const QString kNoSenderAddress = QStringLiteral("не задан");

}  // namespace

// Builds page TabSheet11 and wires its handlers. The sender box, the SMTP button and "Отправить"
// start disabled. FillSenders enables the box once it holds more than one entry,
// SetSmtpSettingsDialog enables the SMTP button, and the send button waits for the sendability
// check.
QWidget* MailingsPage::BuildEmailPage() {
    auto* page = new QWidget(editors_);
    page->setObjectName(QStringLiteral("TabSheet11"));
    auto* layout = new QVBoxLayout(page);
    layout->setContentsMargins(4, 4, 4, 4);

    auto* senderRow = new QHBoxLayout;
    auto* senderCaption = new QLabel(QStringLiteral("  Адрес (отправитель):"), page);
    sender_ = new QComboBox(page);
    sender_->setObjectName(QStringLiteral("RzComboBox4"));
    sender_->setEnabled(false);
    sender_->setMinimumWidth(200);
    senderCaption->setBuddy(sender_);
    sender_->setAccessibleName(QStringLiteral("Адрес (отправитель)"));
    smtpButton_ = new QPushButton(QStringLiteral("Параметры SMTP-сервера"), page);
    smtpButton_->setObjectName(QStringLiteral("SmtpSettingsButton"));
    smtpButton_->setAutoDefault(false);
    smtpButton_->setEnabled(false);
    senderRow->addWidget(senderCaption);
    senderRow->addWidget(sender_, 1);
    senderRow->addWidget(smtpButton_);
    layout->addLayout(senderRow);

    auto* subjectRow = new QHBoxLayout;
    auto* subjectCaption = new QLabel(QStringLiteral("  Тема:"), page);
    subject_ = new QLineEdit(page);
    subject_->setObjectName(QStringLiteral("RzEdit8"));
    subjectCaption->setBuddy(subject_);
    subjectRow->addWidget(subjectCaption);
    subjectRow->addWidget(subject_, 1);
    layout->addLayout(subjectRow);

    auto* textBox = new QGroupBox(QStringLiteral(" Текст письма: "), page);
    textBox->setObjectName(QStringLiteral("RzGroupBox20"));
    auto* textLayout = new QVBoxLayout(textBox);
    mailText_ = new QPlainTextEdit(textBox);
    mailText_->setObjectName(QStringLiteral("RzMemo4"));
    mailText_->setAccessibleName(QStringLiteral("Текст письма"));
    // Tab moves the focus on instead of typing a tab character into the letter.
    mailText_->setTabChangesFocus(true);
    // The page's eventFilter receives the letter's events; this is how a key press can reach
    // RzMemo4KeyDown.
    mailText_->installEventFilter(this);
    textLayout->addWidget(mailText_);
    layout->addWidget(textBox, 1);

    mailSend_ = new QPushButton(QStringLiteral("Отправить"), page);
    mailSend_->setObjectName(QStringLiteral("RzButton38"));
    mailSend_->setAutoDefault(false);
    mailSend_->setMinimumHeight(32);
    mailSend_->setEnabled(false);
    layout->addWidget(mailSend_);

    // textEdited comes only from the user and not from setText, so the '%' removal in
    // RzEdit8Change does not run this handler again.
    connect(subject_, &QLineEdit::textEdited, this, [this] { RzEdit8Change(); });
    // textChanged also fires on setPlainText, so text put into the letter by code is stored just
    // like typing.
    connect(mailText_, &QPlainTextEdit::textChanged, this, [this] { RzMemo4Change(); });
    // Only the user's choice is stored: filling the box changes nothing.
    connect(sender_, &QComboBox::activated, this, [this] { RzComboBox4Change(); });
    connect(mailSend_, &QPushButton::clicked, this, [this] { RzButton38Click(); });
    connect(smtpButton_, &QPushButton::clicked, this, [this] { SmtpSettingsClick(); });
    return page;
}

// Removes every '%' from the subject and puts the caret back, clamped to the shorter text: "ab%c"
// with the caret at 4 becomes "abc" with the caret at 3. A blank subject is not stored, so the
// mailing keeps its previous Text1 while the field is coloured as empty.
void MailingsPage::RzEdit8Change() {
    QString subject = subject_->text();
    if (subject.contains(u'%')) {
        const int caret = subject_->cursorPosition();
        subject.remove(u'%');
        subject_->setText(subject);
        subject_->setCursorPosition(std::min<int>(caret, static_cast<int>(subject.size())));
    }
    const QString trimmed = text::Trim(subject);
    TMailing* mailing = SelectedMailing();
    if (!trimmed.isEmpty() && mailing) mailing->Text1 = trimmed;
    ColourField(subject_, !trimmed.isEmpty());
    CheckSendMailingBtnStatus();
}

// Unlike the subject, an emptied letter is stored too. This happens only for a mailing with a
// sender address: a mailing without one is an SMS mailing, whose Text the SMS editor stores.
void MailingsPage::RzMemo4Change() {
    const QString trimmed = text::Trim(mailText_->toPlainText());
    if (TMailing* mailing = SelectedMailing(); mailing && !mailing->SEMail.isEmpty())
        mailing->Text = trimmed;
    ColourField(mailText_, !trimmed.isEmpty());
    CheckSendMailingBtnStatus();
}

// Enter without Shift is accepted so it never breaks the line, and it sends only while "Отправить"
// is enabled. The select-all shortcut selects the whole letter. Any other key, Shift+Enter among
// them, is left unaccepted.
void MailingsPage::RzMemo4KeyDown(QKeyEvent* e) {
    // Shift+Enter breaks the line: a letter may have paragraphs.
    if ((e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) &&
        !(e->modifiers() & Qt::ShiftModifier)) {
        e->accept();
        if (mailSend_->isEnabled()) mailSend_->click();
    } else if (e->matches(QKeySequence::SelectAll)) {
        e->accept();
        mailText_->selectAll();
    }
}

// Stores the chosen sender only when it is a real address, differs from the mailing's, and the
// mailing already has one. Then the send button is rechecked and MailingsChanged runs. Choosing
// "не задан" or a blank only recolours the box.
void MailingsPage::RzComboBox4Change() {
    const QString t = text::Trim(sender_->currentText());
    const bool chosen = !t.isEmpty() && t != kNoSenderAddress;
    ColourField(sender_, chosen);
    // A blank sender would make the mailing an SMS mailing: only an address is stored.
    TMailing* mailing = SelectedMailing();
    if (!chosen || !mailing || mailing->SEMail.isEmpty() || mailing->SEMail == t) return;
    mailing->SEMail = t;
    CheckSendMailingBtnStatus();
    MailingsChanged();
}

// Refills the box with signals blocked. Example: with addresses "a@x" and "b@x" and the mailing's
// "B@X", the sender counts as listed case-insensitively, no extra entry is added, and findText,
// case-insensitive under MatchFixedString, selects "b@x". With "не задан" and those two addresses
// the box holds three entries and is enabled. A listed sender with one configured address leaves
// one entry and a disabled box.
void MailingsPage::FillSenders(const TMailing& mailing) {
    const QSignalBlocker block(sender_);
    sender_->clear();
    const QStringList addresses = email::SenderAddresses(session_);
    const QString current = text::Trim(mailing.SEMail);
    // The mailing's own sender first when it is none of the addresses ("не задан", an address
    // taken out of the settings since).
    bool listed = false;
    for (const QString& a : addresses)
        listed = listed || a.compare(current, Qt::CaseInsensitive) == 0;
    if (!listed) sender_->addItem(current);
    sender_->addItems(addresses);
    sender_->setCurrentIndex(std::max(0, sender_->findText(current, Qt::MatchFixedString)));
    sender_->setEnabled(sender_->count() > 1);
    const QString t = text::Trim(sender_->currentText());
    ColourField(sender_, !t.isEmpty() && t != kNoSenderAddress);
}

// Both a click and Enter in the letter arrive here. The send starts only for a selected mailing
// with a sender, and only while the button is enabled.
void MailingsPage::RzButton38Click() {
    TMailing* mailing = SelectedMailing();
    if (!mailing || mailing->SEMail.isEmpty() || !mailSend_->isEnabled()) return;
    emailFlow_->Send(mailing);
}

// An empty function disables the SMTP button again.
void MailingsPage::SetSmtpSettingsDialog(std::function<bool()> dialog) {
    smtpSettings_ = std::move(dialog);
    smtpButton_->setEnabled(static_cast<bool>(smtpSettings_));
}

// Stored settings may change the sender addresses, so the box of an e-mail mailing is refilled. A
// cancelled dialog, or an SMS mailing, leaves the box as it is.
void MailingsPage::SmtpSettingsClick() {
    if (!smtpSettings_ || !smtpSettings_()) return;
    if (TMailing* mailing = SelectedMailing(); mailing && !mailing->SEMail.isEmpty())
        FillSenders(*mailing);
}
