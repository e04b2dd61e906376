/*
 * Starts the send of an e-mail mailing and shows its outcome. Send checks the job, asks the
 * question and then hands the job to the watched operation run_, which runs email::RunEmail on a
 * worker while the watch timer drives the tick callback. The worker and the main thread share only
 * the two atomics behind cancel_ and done_: the job's lambdas capture copies of those shared
 * pointers rather than this, so a worker that outlives the flow still has them. Arrived records
 * the outcome against the copy of the job kept in job_ and then shows the summary.
 */
#include "messaging/forms/EmailSendFlow.h"

#include <QProgressBar>

#include "account/email/MailMessage.h"
#include "messaging/SendTexts.h"
#include "model/TSession.h"
#include "model/TextRules.h"
#include "service/SendGuard.h"
#include "ui/ProgressPanel.h"
#include "ui/Shell.h"

EmailSendFlow::EmailSendFlow(TSession& session, ui::Shell& shell, QTimer* timer, QObject* parent)
    : QObject(parent), session_(session), shell_(shell), run_(this, session, &shell, timer) {}

// Sets the flag read by the job's cancelled callback; the worker holds its own pointer to it, so
// the store reaches a run under way.
EmailSendFlow::~EmailSendFlow() { cancel_->store(true); }

bool EmailSendFlow::Busy() const { return run_.Running() || service::GuardOf(session_).Busy(); }

bool EmailSendFlow::Send(TMailing* mailing) {
    if (!mailing || Busy()) return false;
    email::EmailJob job = email::TakeEmailJob(session_, *mailing);
    if (const QString problem = email::JobProblem(job); !problem.isEmpty()) {
        shell_.MMessageBox(2, 0,
                           QString::fromUtf16(messaging::kSendError) + QStringLiteral("\n0=") +
                               email::HeaderSafe(problem));
        return false;
    }
    // Any answer but the first button (0) leaves without starting.
    if (shell_.MMessageBox(1, 1,
                           email::EmailSendQuestion(text::Trim(mailing->Text),
                                                    static_cast<int>(mailing->Contacts.size()))) !=
        0)
        return false;

    // The bar counts only letters that can go out. Five recipients, one blacklisted and one
    // without an address, give a bar of 3; with none the bar stays unset.
    int letters = 0;
    for (const email::EmailRecipient& r : job.recipients)
        if (!r.address.isEmpty() && !r.blacklisted) ++letters;
    if (pauseMs_ >= 0) job.pauseMs = pauseMs_;
    if (transport_) job.transport = transport_;
    job.cancelled = [cancel = cancel_] { return cancel->load(); };
    // Cleared before the start, so the tick, which does nothing while the count is 0, never shows
    // a count left from the last run.
    done_->store(0);
    job.progress = [done = done_](int d, int) { done->store(d); };

    ui::Watch watch;
    watch.caption = QString::fromUtf16(messaging::kPreparingCaption);
    watch.status = watch.caption;
    watch.guard = true;
    watch.pendingCnt = -1;
    if (letters > 0) watch.bar = letters;
    // The job itself is moved to the worker; this copy is what ApplyEmailOutcome records against
    // in Arrived.
    job_ = job;
    return run_.Start(
        watch, std::move(job), [](email::EmailJob j) { return email::RunEmail(j); },
        {.done = [this](email::EmailOutcome o) { Arrived(o); },
         // Cnt: the lines recorded, or -2 when the run could not go on.
         .cnt =
             [](const email::EmailOutcome& o) {
                 return o.fatal.isEmpty() ? static_cast<int>(o.recipients.size()) : -2;
             },
         .tick =
             [this](int) {
                 ui::ProgressPanel* panel = run_.Panel();
                 const int done = done_->load();
                 if (!panel || done == 0) return;
                 panel->SetCaption(messaging::SendingStepCaption(done));
                 // The count is capped at the bar's maximum.
                 panel->ProgressBar()->setValue(std::min(done, panel->ProgressBar()->maximum()));
             }});
}

void EmailSendFlow::Arrived(const email::EmailOutcome& outcome) {
    const bool recorded = email::ApplyEmailOutcome(session_, job_, outcome) != nullptr;
    // Emptied once recorded, so the next send starts from a fresh job.
    job_ = {};
    const QString text = email::EmailOutcomeText(outcome);
    // The third button is offered only when the outcome was recorded, and answering it (2) opens
    // the reports on today's e-mail report.
    const int answer = shell_.MMessageBox(outcome.fatal.isEmpty() ? 0 : 2, recorded ? 2 : 0, text);
    if (answer == 2) {
        shell_.OpenSection(ui::kReports);
        emit shell_.Events().todayEmailReportRequested();
    }
    emit finished(outcome.sent, outcome.failed);
}
