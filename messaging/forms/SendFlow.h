#pragma once
// The send of the mailings section: "Отправить сообщение" (RzButton7Click) and the double
// click on a recipient (RzListView3DblClick). Asks the questions, takes the send job when the
// user answers "Да", runs it on a worker while the watch timer Timer3 covers the window with
// the progress panel, then applies the outcome to the session, walks the lines its requests
// recorded on the panel's bar (at most about 1.5 s, never blocking the event loop) and shows
// the result box. The send is a watched operation (ui/WatchedOperation.h) that the flow ends
// itself once the result box is closed.
//
// One send, poll or delete at a time per session (service::GuardOf): a start while one runs
// is refused without a question or a request. Main thread only.
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>

#include "messaging/Send.h"
#include "ui/WatchedOperation.h"

class QTimer;
class TContact;
class TMailing;
class TSession;

namespace ui {
class ProgressPanel;
class Shell;
}  // namespace ui

// What a send starts from, read from the mailings page when the user asks.
struct SendInputs {
    TMailing* mailing = nullptr;
    int smsCount = 0;  // the editor's tag: SMS per recipient
    bool conditionsOn = false;
    QString signBoxText;  // the signature box as shown
    QString c1;           // the hidden numeric field as decimal text
    QString editorText;   // the editor as shown
};

class SendFlow : public QObject {
    Q_OBJECT
public:
    SendFlow(TSession& session, ui::Shell& shell, QTimer* timer3, QObject* parent = nullptr);
    ~SendFlow() override;

    // RzButton7Click. False when nothing was started (refused, declined, no mailing).
    bool SendMailing(const SendInputs& in);
    // RzListView3DblClick on `recipient`. False when nothing was started.
    bool SendOne(const SendInputs& in, const TContact& recipient);
    // A send of this flow runs or shows its outcome, or the session's guard is taken.
    bool Busy() const;

    // The transport and the gateway hand-over of the jobs (unless set: the web request
    // library, and the active gateway centre's hook over webcallx).
    void SetTransport(service::Post post) { post_ = std::move(post); }
    void SetGateway(messaging::GatewaySend gateway) { gateway_ = std::move(gateway); }

signals:
    // The result or error box was closed; Cnt is the send's outcome code (session.Cnt too).
    void finished(int Cnt);

private:
    bool Start(messaging::SendJob job, TMailing* mailing, int smsCount);
    void Arrived(const messaging::SendOutcome& outcome);
    void WalkStep();
    void Finish();

    TSession& session_;
    ui::Shell& shell_;
    QTimer* walk_ = nullptr;
    ui::WatchedOperation<messaging::SendOutcome> send_;
    service::Post post_;
    messaging::GatewaySend gateway_;
    TMailing* mailing_ = nullptr;
    int smsCount_ = 0;
    int cnt_ = 0;  // the send's outcome code
    // The outcome walk over the lines recorded by the send's requests.
    QStringList values_;
    int walked_ = 0;
    int successes_ = 0;
    int stepLines_ = 1;
    int barState_ = -1;  // 0 green, 1 red
};
