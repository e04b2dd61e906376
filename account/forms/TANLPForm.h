#pragma once
// "Изменение учетных данных": asks the vendor service to give the account a new login and
// password. The fields start with the session's pair; a login or password is kept to 9
// characters; "Отправить запрос" is enabled only for a complete, confirmed and different pair.
// The request is a watched operation (ui/WatchedOperation.h) whose watch timer is the dialog's
// Timer2: the dialog is disabled under the hourglass meanwhile, then the outcome is shown and
// the dialog closes. The session takes the new pair
// only when the service confirms it.
#include <QCheckBox>
#include <QDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

#include "messaging/Send.h"
#include "service/VendorCredentials.h"
#include "ui/WatchedOperation.h"

class TSession;

namespace ui {
class Shell;
}

class TANLPForm : public QDialog {
    Q_OBJECT
public:
    TANLPForm(TSession& session, ui::Shell& shell, QWidget* parent = nullptr);

    QLineEdit* RzEdit1() const { return login_; }
    QLineEdit* RzMaskEdit2() const { return pswd_; }
    QLineEdit* RzMaskEdit1() const { return confirm_; }
    QCheckBox* RzCheckBox1() const { return show_; }
    QPushButton* RzButton1() const { return send_; }
    QPushButton* RzButton2() const { return cancel_; }
    QTimer* Timer2() const { return change_.Timer(); }

    // The transport of the change request (the web request library unless set).
    void SetTransport(service::Post post) { post_ = std::move(post); }

    // Any change of the three fields: the 9-character cut, the colours, the button's state.
    void FieldChange(QLineEdit* edited);
    // "Отправить запрос": the question, then the change request on a worker.
    void RzButton1Click();
    // Closing is refused while the request runs: the service may already have changed the
    // account, and only its answer tells the session which pair is valid.
    void reject() override;

private:
    void ChangeDone(int outcome, const QString& login, const QString& passwd);

    TSession& session_;
    // The vendor account the dialog changes (what it shows and compares with).
    service::VendorCredentials current_;
    ui::Shell& shell_;
    QLineEdit* login_ = nullptr;
    QLineEdit* pswd_ = nullptr;
    QLineEdit* confirm_ = nullptr;
    QCheckBox* show_ = nullptr;
    QPushButton* send_ = nullptr;
    QPushButton* cancel_ = nullptr;
    bool cutting_ = false;
    service::Post post_;
    ui::WatchedOperation<int> change_{this, session_, &shell_, "Timer2"};
};
