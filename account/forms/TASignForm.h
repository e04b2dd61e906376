#pragma once
// "Подпись": a new sender signature. For the vendor service it is asked for as a support
// request (account/forms/TicketRequest.h: the vendor centre's credentials, the dialog's Timer2,
// only a positive request number counting as sent); for a gateway centre it is added
// to the session's and the centre's lists at once (then the shell's signaturesChanged).
#include <QDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

#include "account/forms/TicketRequest.h"

class TSession;

namespace ui {
class Shell;
}

class TASignForm : public QDialog {
    Q_OBJECT
public:
    TASignForm(TSession& session, ui::Shell& shell, QWidget* parent = nullptr);

    QLineEdit* RzEdit1() const { return sign_; }
    QPushButton* RzButton1() const { return done_; }  // "Готово"
    QPushButton* RzButton2() const { return cancel_; }
    QTimer* Timer2() const { return request_.Timer(); }
    bool Sending() const { return request_.Running(); }

    // The transport of the request (the web request library unless set).
    void SetTransport(service::Post post) { post_ = std::move(post); }

    // The field changed: only Latin letters, digits, "-" and blanks stay; a phone number is
    // warned about (and kept).
    void RzEdit1Change();
    // "Готово": by the active centre, the request to the vendor or the gateway's own list.
    void RzButton1Click();
    void reject() override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    bool Gateway() const;

    TSession& session_;
    ui::Shell& shell_;
    QLineEdit* sign_ = nullptr;
    QPushButton* done_ = nullptr;
    QPushButton* cancel_ = nullptr;
    bool sample_ = true;  // the field still holds its sample text "Test Sign"
    bool cleaning_ = false;
    service::Post post_;
    account::TicketRequest request_{this, session_, shell_};
};
