#pragma once
// " Запрос службе поддержки": a support request of one of four types with its text, sent to
// the vendor service or written as an e-mail to the support address. The request
// (account/forms/TicketRequest.h) carries the vendor centre's credentials and is watched by the
// dialog's Timer2 under the hourglass; only a positive request number from the service counts as
// sent, and the request is then listed first in the session's requests.
#include <QComboBox>
#include <QDialog>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTimer>

#include "account/forms/TicketRequest.h"

class TSession;

namespace ui {
class Shell;
}

class TATicketForm : public QDialog {
    Q_OBJECT
public:
    TATicketForm(TSession& session, ui::Shell& shell, QWidget* parent = nullptr);

    QComboBox* ComboBox1() const { return type_; }
    QPlainTextEdit* Memo1() const { return memo_; }
    QLabel* MailLabel() const { return mailLabel_; }
    QPushButton* RzButton1() const { return send_; }  // "Отправить запрос"
    QPushButton* RzButton3() const { return mail_; }  // "Отправить письмо"
    QPushButton* RzButton2() const { return cancel_; }
    QTimer* Timer2() const { return request_.Timer(); }
    bool Sending() const { return request_.Running(); }

    // The transport of the request (the web request library unless set).
    void SetTransport(service::Post post) { post_ = std::move(post); }

    // The memo changed: one line, single blanks; both send buttons follow its text.
    void Memo1Change();
    // The request type as it will be sent (a text that is none of the four: the first).
    QString Type() const;
    // "Отправить запрос": the question, then the request on a worker.
    void RzButton1Click();
    // "Отправить письмо": the question, then the mail link.
    void RzButton3Click();
    // Closing is refused while the request runs.
    void reject() override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    TSession& session_;
    ui::Shell& shell_;
    QComboBox* type_ = nullptr;
    QPlainTextEdit* memo_ = nullptr;
    QLabel* mailLabel_ = nullptr;
    QPushButton* send_ = nullptr;
    QPushButton* mail_ = nullptr;
    QPushButton* cancel_ = nullptr;
    bool cleaning_ = false;
    service::Post post_;
    account::TicketRequest request_{this, session_, shell_};
};
