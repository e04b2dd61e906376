/*
 * Edits the outgoing-mail server settings and the list of sender addresses kept in the session.
 * The constructor builds the fields and fills them from the stored settings and Smtp_Senders. When
 * a host is set in the environment, it also shows which server and port are actually used.
 * DoneClick checks the server settings and every sender line, reports the first problem and keeps
 * the dialog open; it stores and accepts only when all checks pass. Open runs the dialog modally
 * and reports whether it was accepted.
 */
#include "account/forms/SmtpSettingsForm.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

#include "account/email/EmailAddress.h"
#include "account/email/MailMessage.h"
#include "account/email/SmtpSettings.h"
#include "account/forms/ButtonHover.h"
#include "model/TSession.h"
#include "model/TextRules.h"
#include "ui/Shell.h"

SmtpSettingsForm::SmtpSettingsForm(TSession& session, ui::Shell& shell, QWidget* parent)
    : QDialog(parent), session_(session), shell_(shell) {
    setObjectName(QStringLiteral("SmtpSettingsForm"));
    setWindowTitle(QStringLiteral(" Параметры SMTP-сервера"));
    setAccessibleName(windowTitle());
    auto* layout = new QVBoxLayout(this);
    auto* group = new QGroupBox(QStringLiteral(" Сервер исходящей почты: "), this);
    auto* form = new QFormLayout(group);
    server_ = new QLineEdit(group);
    server_->setObjectName(QStringLiteral("SmtpServer"));
    server_->setPlaceholderText(QStringLiteral("smtp.example.ru"));
    tls_ = new QComboBox(group);
    tls_->setObjectName(QStringLiteral("SmtpTls"));
    // The order of these items is significant: DoneClick reads index 1 as StartTls and any other
    // index as Implicit.
    tls_->addItem(QStringLiteral("SSL/TLS с начала соединения (обычно порт 465)"));
    tls_->addItem(QStringLiteral("STARTTLS (обычно порт 587)"));
    port_ = new QSpinBox(group);
    port_->setObjectName(QStringLiteral("SmtpPort"));
    port_->setRange(0, 65535);
    // The minimum, 0, is shown as this text instead of a number and is stored as 0.
    port_->setSpecialValueText(QStringLiteral("обычный"));
    user_ = new QLineEdit(group);
    user_->setObjectName(QStringLiteral("SmtpUser"));
    user_->setPlaceholderText(QStringLiteral("адрес отправителя"));
    password_ = new QLineEdit(group);
    password_->setObjectName(QStringLiteral("SmtpPassword"));
    password_->setEchoMode(QLineEdit::Password);
    showPassword_ = new QCheckBox(QStringLiteral(" Показать пароль"), group);
    showPassword_->setObjectName(QStringLiteral("SmtpShowPassword"));
    // Each row pairs a caption with its field; the label becomes the field's buddy.
    const std::pair<const char*, QWidget*> rows[] = {{"Сервер:", server_},
                                                     {"Шифрование:", tls_},
                                                     {"Порт:", port_},
                                                     {"Пользователь:", user_},
                                                     {"Пароль:", password_}};
    for (const auto& [caption, field] : rows) {
        const QString text = QString::fromUtf8(caption);
        auto* label = new QLabel(text, group);
        label->setBuddy(field);
        // chopped(1) drops the trailing colon, e.g. "Сервер:" gives the accessible name "Сервер".
        field->setAccessibleName(text.chopped(1));
        form->addRow(label, field);
    }
    form->addRow(showPassword_);
    layout->addWidget(group);

    auto* sendersGroup =
        new QGroupBox(QStringLiteral(" Адреса отправителей (по одному в строке): "), this);
    auto* sendersLayout = new QVBoxLayout(sendersGroup);
    senders_ = new QPlainTextEdit(sendersGroup);
    senders_->setObjectName(QStringLiteral("SmtpSenders"));
    senders_->setAccessibleName(QStringLiteral("Адреса отправителей"));
    // Tab moves to the next control instead of being typed into the address list.
    senders_->setTabChangesFocus(true);
    senders_->setMaximumHeight(90);
    sendersLayout->addWidget(senders_);
    layout->addWidget(sendersGroup);

    override_ = new QLabel(this);
    override_->setObjectName(QStringLiteral("SmtpOverride"));
    override_->setWordWrap(true);
    layout->addWidget(override_);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    done_ = new QPushButton(QStringLiteral("Готово"), this);
    done_->setObjectName(QStringLiteral("SmtpDone"));
    // Enter presses "Готово"; "Отмена" is not auto-default, so it never takes Enter.
    done_->setDefault(true);
    cancel_ = new QPushButton(QStringLiteral("Отмена"), this);
    cancel_->setObjectName(QStringLiteral("SmtpCancel"));
    cancel_->setAutoDefault(false);
    buttons->addWidget(done_);
    buttons->addWidget(cancel_);
    layout->addLayout(buttons);
    account::GreenOnHover(done_);

    const email::SmtpSettings stored = email::StoredSettings(session_);
    server_->setText(stored.host);
    // The combo index comes from the enum's integer value and goes back through DoneClick's index
    // test.
    tls_->setCurrentIndex(static_cast<int>(stored.tls));
    port_->setValue(stored.port);
    user_->setText(stored.user);
    password_->setText(stored.password);
    // One address per line, the same format DoneClick splits.
    senders_->setPlainText(session_.Smtp_Senders.Lines().join(u'\n'));
    // The notice appears only when the environment variable is non-blank, and it shows the
    // settings actually in effect, passed through HeaderSafe.
    if (!qEnvironmentVariable("VESTREL_SMTP_HOST").trimmed().isEmpty()) {
        const email::SmtpSettings used = email::EffectiveSettings(session_);
        override_->setText(QStringLiteral("Сейчас письма уходят на сервер %1, порт %2: так "
                                          "задано при запуске программы.")
                               .arg(email::HeaderSafe(used.host))
                               .arg(used.EffectivePort()));
    } else {
        override_->hide();
    }

    connect(showPassword_, &QCheckBox::toggled, this, [this](bool on) {
        password_->setEchoMode(on ? QLineEdit::Normal : QLineEdit::Password);
    });
    connect(done_, &QPushButton::clicked, this, [this] { DoneClick(); });
    connect(cancel_, &QPushButton::clicked, this, &QDialog::reject);
}

bool SmtpSettingsForm::Open(TSession& session, ui::Shell& shell) {
    // The dialog lives on the stack and runs modally over the main window; the function returns
    // true only when it was accepted.
    SmtpSettingsForm form(session, shell, shell.Window());
    return form.exec() == QDialog::Accepted;
}

bool SmtpSettingsForm::DoneClick() {
    email::SmtpSettings s;
    s.host = text::Trim(server_->text());
    s.port = port_->value();
    s.tls = tls_->currentIndex() == 1 ? email::TlsMode::StartTls : email::TlsMode::Implicit;
    s.user = text::Trim(user_->text());
    s.password = password_->text();
    // With an empty server the settings are stored without being checked.
    if (!s.host.isEmpty()) {
        if (const QString problem = email::SettingsProblem(s); !problem.isEmpty()) {
            shell_.MMessageBox(2, 0, QStringLiteral("255=") + email::HeaderSafe(problem));
            // On a problem nothing is stored, and focus returns to the server field.
            server_->setFocus();
            return false;
        }
    }
    QStringList senders;
    // Blank lines are skipped. The first bad address stops the whole save, so a partial list is
    // never stored.
    for (const QString& line : text::SplitLines(senders_->toPlainText())) {
        const QString address = text::Trim(line);
        if (address.isEmpty()) continue;
        QString why;
        if (email::CheckedAddress(address, &why).isEmpty()) {
            shell_.MMessageBox(2, 0,
                               QStringLiteral("255=Неверный адрес отправителя «%1»: %2")
                                   .arg(email::HeaderSafe(address), why));
            senders_->setFocus();
            return false;
        }
        senders << address;
    }
    // Reached only after every check has passed, so the settings and the senders are stored
    // together.
    email::StoreSettings(session_, s);
    session_.Smtp_Senders = LineList(senders);
    accept();
    return true;
}
