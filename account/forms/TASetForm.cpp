/*
 * Builds the proxy settings dialog with four line edits and writes every edit straight into the
 * matching TSession proxy field. The constructor fills the edits from the session before it
 * connects textChanged, so loading the current values neither rewrites the session nor colours the
 * fields. After that, each change goes through Store, which trims the text and recolours the edit.
 * The check box only switches the password echo mode, and every way of closing calls accept.
 */
#include "account/forms/TASetForm.h"

#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QVBoxLayout>

#include "account/forms/ButtonHover.h"
#include "model/TSession.h"
#include "model/TextRules.h"

TASetForm::TASetForm(TSession& session, QWidget* parent) : QDialog(parent), session_(session) {
    setObjectName(QStringLiteral("ASetForm"));
    setWindowTitle(QStringLiteral(" Параметры прокси-сервера"));
    auto* layout = new QVBoxLayout(this);
    auto* group = new QGroupBox(QStringLiteral(" Параметры прокси-сервера: "), this);
    group->setObjectName(QStringLiteral("RzGroupBox1"));
    auto* form = new QFormLayout(group);
    // Each edit is a child of the group box and gets the object name passed in, so the header's
    // accessors and lookups by object name find it.
    auto edit = [group](const char* name) {
        auto* e = new QLineEdit(group);
        e->setObjectName(QString::fromLatin1(name));
        return e;
    };
    user_ = edit("RzEdit1");
    pass_ = edit("RzMaskEdit2");
    pass_->setEchoMode(QLineEdit::Password);
    show_ = new QCheckBox(QStringLiteral(" Показать пароль"), group);
    show_->setObjectName(QStringLiteral("RzCheckBox1"));
    server_ = edit("RzEdit2");
    port_ = edit("RzEdit3");
    form->addRow(QStringLiteral("Имя пользователя :"), user_);
    form->addRow(QStringLiteral("Пароль пользователя:"), pass_);
    form->addRow(show_);
    form->addRow(QStringLiteral("Имя  сервера:"), server_);
    form->addRow(QStringLiteral("Порт :"), port_);
    layout->addWidget(group);
    auto* row = new QHBoxLayout;
    row->addStretch(1);
    done_ = new QPushButton(QStringLiteral("Готово"), this);
    done_->setObjectName(QStringLiteral("RzButton1"));
    done_->setDefault(true);
    row->addWidget(done_);
    layout->addLayout(row);

    server_->setText(session_.Proxy_Server);
    port_->setText(session_.Proxy_Port);
    user_->setText(session_.Proxy_User);
    pass_->setText(session_.Proxy_Pass);
    // Pairs each edit with a pointer to the TSession member it feeds, so one loop can wire all
    // four edits.
    const std::pair<QLineEdit*, QString TSession::*> fields[] = {{server_, &TSession::Proxy_Server},
                                                                 {port_, &TSession::Proxy_Port},
                                                                 {user_, &TSession::Proxy_User},
                                                                 {pass_, &TSession::Proxy_Pass}};
    for (const auto& [e, field] : fields) {
        // Structured bindings cannot be captured by a lambda before C++20, so the pair is copied
        // into plain locals first.
        QString TSession::*f = field;
        QLineEdit* target = e;
        // Each change stores the whole trimmed text: typing "  8080 " leaves the field as typed
        // but puts "8080" into Proxy_Port.
        connect(target, &QLineEdit::textChanged, this,
                [this, target, f] { Store(target, session_.*f); });
    }
    connect(show_, &QCheckBox::toggled, this,
            [this](bool on) { pass_->setEchoMode(on ? QLineEdit::Normal : QLineEdit::Password); });
    connect(done_, &QPushButton::clicked, this, &QDialog::accept);
    account::GreenOnHover(done_);
}

// Writes the trimmed text into the session field and sets the edit's text and border to one colour
// when the stored value is empty and another otherwise. A field holding only blanks is therefore
// marked as empty.
void TASetForm::Store(QLineEdit* edit, QString& field) {
    field = text::Trim(edit->text());
    const char* colour = field.isEmpty() ? "#FF0000" : "#008000";
    edit->setStyleSheet(
        QStringLiteral("QLineEdit { color: %1; border: 1px solid %1; padding: 2px; }")
            .arg(QLatin1String(colour)));
}

void TASetForm::keyPressEvent(QKeyEvent* e) {
    // Enter and Escape close the dialog like "Готово": the fields are stored already.
    switch (e->key()) {
        case Qt::Key_Return:
        case Qt::Key_Enter:
        case Qt::Key_Escape:
            // Escape accepts rather than rejects, because every change is already in the session
            // and there is nothing to undo.
            accept();
            return;
        default:
            QDialog::keyPressEvent(e);
    }
}
