#pragma once
// " Параметры SMTP-сервера": where the letters of e-mail mailings go and how the program signs
// in there: server, port, TLS mode, user, password, and the sender addresses the mailings'
// sender box offers (one a line). "Готово" checks the server name and every sender address and
// stores them into the session (account/email/SmtpSettings.h: the session file keeps them
// with the other credentials); "Отмена" and Escape leave the session as it was.
//
// The password field is masked; the password goes into the session and nowhere else (no log
// line, no message). When the environment overrides the stored settings (demo mode's mail
// sink, tests), a line says where the letters go meanwhile. Main thread only.
#include <QDialog>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QSpinBox;
class TSession;

namespace ui {
class Shell;
}

class SmtpSettingsForm : public QDialog {
    Q_OBJECT
public:
    SmtpSettingsForm(TSession& session, ui::Shell& shell, QWidget* parent = nullptr);

    // Opens the dialog modally over the shell's window; true when the settings were stored.
    static bool Open(TSession& session, ui::Shell& shell);

    QLineEdit* Server() const { return server_; }
    QSpinBox* Port() const { return port_; }  // 0: the usual port of the TLS mode
    QComboBox* Tls() const { return tls_; }   // 0 TLS from the first byte, 1 STARTTLS
    QLineEdit* User() const { return user_; }
    QLineEdit* Password() const { return password_; }
    QCheckBox* ShowPassword() const { return showPassword_; }
    QPlainTextEdit* Senders() const { return senders_; }
    QLabel* Override() const { return override_; }
    QPushButton* Done() const { return done_; }
    QPushButton* Cancel() const { return cancel_; }

    // "Готово": false (and the message box says why, the field in question focused) when the
    // server name or a sender address fails its check; else stores and accepts.
    bool DoneClick();

private:
    TSession& session_;
    ui::Shell& shell_;
    QLineEdit* server_ = nullptr;
    QSpinBox* port_ = nullptr;
    QComboBox* tls_ = nullptr;
    QLineEdit* user_ = nullptr;
    QLineEdit* password_ = nullptr;
    QCheckBox* showPassword_ = nullptr;
    QPlainTextEdit* senders_ = nullptr;
    QLabel* override_ = nullptr;
    QPushButton* done_ = nullptr;
    QPushButton* cancel_ = nullptr;
};
