#pragma once
// The send of the mailings section: "Отправить сообщение" (RzButton7Click) and the double
// click on a recipient (RzListView3DblClick). Asks the questions, takes the send job when the
// user answers "Да", runs it on a worker while the watch timer Timer3 covers the window with
// the progress panel, then applies the outcome to the session, walks the lines its requests
// recorded on the panel's bar (at most about 1.5 s, never blocking the event loop) and shows
// the result box.
//
// One send, poll or delete at a time per session (messaging::GuardOf): a start while one runs
// is refused without a question or a request. Main thread only.
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>

#include "messaging/Send.h"
#include "ui/Job.h"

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
    // The result or error box was closed; session.Cnt holds the outcome.
    void finished(int Cnt);

private:
    bool Start(messaging::SendJob job, TMailing* mailing, int smsCount);
    void Timer3Timer();
    void Applied(const messaging::SendOutcome& outcome);
    void WalkStep();
    void Finish();

    TSession& session_;
    ui::Shell& shell_;
    QPointer<QTimer> timer3_;
    QTimer* walk_ = nullptr;
    Job<messaging::SendOutcome> job_;
    service::Post post_;
    messaging::GatewaySend gateway_;
    bool holdsGuard_ = false;
    bool panelShown_ = false;  // Timer3's mark (its tag 1 in the window)
    QPointer<ui::ProgressPanel> panel_;
    TMailing* mailing_ = nullptr;
    QString operation_;
    int smsCount_ = 0;
    // The outcome walk over the lines recorded by the send's requests.
    QStringList values_;
    int walked_ = 0;
    int successes_ = 0;
    int stepLines_ = 1;
    int barState_ = -1;  // 0 green, 1 red
};
