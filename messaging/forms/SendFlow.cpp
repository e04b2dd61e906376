/*
 * Carries a send from the question to the result box. SendMailing and SendOne check the input, ask
 * the user and take a job. Start hands the job to the watched operation send_, which runs RunSend
 * on a worker while Timer3 shows the progress panel. Arrived applies the outcome to the session
 * and starts the walk. WalkStep advances the bar a chunk per tick and shows the result box at the
 * end, and Finish ends the operation and emits finished. mailing_, values_ and the walk counters
 * live from Start to Finish, and Busy refuses a second start meanwhile.
 */
#include "messaging/forms/SendFlow.h"

#include <QProgressBar>
#include <QTimer>

#include "messaging/Inserts.h"
#include "messaging/Segments.h"
#include "messaging/SendTexts.h"
#include "messaging/gateways/ActiveGateway.h"
#include "model/Blacklist.h"
#include "model/Numbers.h"
#include "model/TSession.h"
#include "model/TextRules.h"
#include "service/SendGuard.h"
#include "ui/ProgressPanel.h"
#include "ui/Shell.h"

namespace {

constexpr int kWalkTickMs = 15;  // one step of the outcome bar
constexpr int kWalkTicks = 100;  // the walk takes at most this many steps (about 1.5 s)

}  // namespace

// post_ starts as service::PostCall until SetTransport replaces it. The walk timer is parented to
// the flow and runs only between Arrived and the end of the walk.
SendFlow::SendFlow(TSession& session, ui::Shell& shell, QTimer* timer3, QObject* parent)
    : QObject(parent),
      session_(session),
      shell_(shell),
      send_(this, session, &shell, timer3),
      post_(&service::PostCall) {
    walk_ = new QTimer(this);
    walk_->setInterval(kWalkTickMs);
    connect(walk_, &QTimer::timeout, this, &SendFlow::WalkStep);
}

SendFlow::~SendFlow() = default;

bool SendFlow::Busy() const { return send_.Running() || service::GuardOf(session_).Busy(); }

// Only answer 0 goes on. A mailing whose single recipient is the support phone gets a warning
// first. The question counts the recipients that would be sent to, using the mailing's filters
// only while conditions are on; otherwise an empty list is passed.
bool SendFlow::SendMailing(const SendInputs& in) {
    TMailing* m = in.mailing;
    if (!m || Busy()) return false;
    if (m->Contacts.size() == 1 && m->Contacts[0] &&
        m->Contacts[0]->Phon == QString::fromUtf16(kSupportPhone) &&
        shell_.MMessageBox(1, 3, QString::fromUtf16(messaging::kSupportWarning)) != 0)
        return false;
    const QString question = messaging::SendQuestion(
        text::Trim(in.editorText),
        messaging::ConditionText(in.conditionsOn ? m->Filters : LineList()), in.smsCount,
        messaging::SendableRecipientCount(session_, *m, in.conditionsOn));
    if (shell_.MMessageBox(1, 1, question) != 0) return false;
    return Start(messaging::TakeSendJob(session_, *m, in.conditionsOn, in.signBoxText, in.c1), m,
                 in.smsCount);
}

// Refuses without any question in several cases: the text is blank, the balance is unreadable or
// not above zero, the recipient has Status1 1 or is blacklisted anywhere, or the balance is below
// the length of the text with its inserts resolved. Example: with a balance of 2 and a length of
// 3, nothing is asked or sent.
bool SendFlow::SendOne(const SendInputs& in, const TContact& recipient) {
    TMailing* m = in.mailing;
    if (!m || Busy()) return false;
    const QString text = text::Trim(in.editorText);
    double balance = 0;
    if (text.isEmpty() || !numbers::ReadBalance(session_.Balance, &balance) || balance <= 0)
        return false;
    if (recipient.Status1 == 1 || blacklist::IsBlacklistedAnywhere(session_, recipient.Phon))
        return false;
    const QString resolved = messaging::CreateMesWithInserts1(text, &recipient);
    const int n = messaging::CalculateMesLength2(resolved);
    if (balance < n) return false;
    if (shell_.MMessageBox(1, 1, messaging::SingleRecipientQuestion(recipient.Phon, resolved, n)) !=
        0)
        return false;
    return Start(messaging::TakeSingleSendJob(session_, *m, recipient, in.signBoxText, in.c1), m,
                 in.smsCount);
}

// mailing_ and smsCount_ are taken only after send_ has started, so a refused start leaves the
// flow's values as they were.
bool SendFlow::Start(messaging::SendJob job, TMailing* mailing, int smsCount) {
    job.post = post_;
    job.serviceBase = service::ServiceBaseUrl();
    // A gateway centre's recipients go to its gateway with the account of the moment.
    job.gateway = gateway_ ? gateway_ : gateways::ActiveSendHook(session_);
    ui::Watch watch;
    watch.caption = QString::fromUtf16(messaging::kPreparingCaption);
    watch.status = watch.caption;
    watch.guard = true;
    watch.pendingCnt = -1;
    watch.ownerEnds = true;  // the walk over the recorded lines and the result box follow
    const bool started = send_.Start(
        watch, std::move(job), [](messaging::SendJob j) { return messaging::RunSend(j); },
        {.done = [this](messaging::SendOutcome o) { Arrived(o); },
         .cnt = [](const messaging::SendOutcome& o) { return o.Cnt; }});
    if (!started) return false;
    mailing_ = mailing;
    smsCount_ = smsCount;
    return true;
}

// An outcome code of -2 closes the panel and shows the error box without a walk. Otherwise the bar
// gets cnt_ steps, and each tick covers ceil(cnt_/100) lines, at least 1: 250 lines give 3 per
// tick, 84 ticks, about 1.26 s. The first step runs at once, and the timer starts only when lines
// remain.
void SendFlow::Arrived(const messaging::SendOutcome& outcome) {
    // The mailing may have been deleted meanwhile: ApplySendOutcome checks that it still is.
    messaging::ApplySendOutcome(session_, mailing_, outcome);
    values_ = messaging::OutcomeValues(outcome);
    cnt_ = outcome.Cnt;
    emit shell_.Events().mailingsChanged();
    if (cnt_ == -2) {
        send_.ClosePanel();
        shell_.MMessageBox(2, 0, QString::fromUtf16(messaging::kSendError));
        Finish();
        return;
    }
    send_.ShowPanel();
    if (ui::ProgressPanel* panel = send_.Panel()) {
        panel->SetCaption(QString::fromUtf16(messaging::kSendingCaption));
        panel->ShowBar(cnt_);
    }
    walked_ = 0;
    successes_ = 0;
    barState_ = 0;
    stepLines_ = std::max(1, (cnt_ + kWalkTicks - 1) / kWalkTicks);
    WalkStep();
    if (walked_ < cnt_) walk_->start();
}

// Walks the next chunk and counts its successes. Only the chunk's last line decides whether the
// bar turns red or green. Fewer recorded lines than cnt_ end the walk early by jumping walked_ to
// cnt_. A zero or negative cnt_ ends the walk on the first step.
void SendFlow::WalkStep() {
    const int cnt = cnt_;
    const int lines = std::min(cnt, static_cast<int>(values_.size()));
    const int until = std::min(walked_ + stepLines_, lines);
    bool failed = false;
    for (; walked_ < until; ++walked_) {
        failed = messaging::IsFailedValue(values_[walked_]);
        if (!failed) ++successes_;
    }
    if (walked_ >= lines) walked_ = cnt;  // nothing more to walk
    if (ui::ProgressPanel* panel = send_.Panel()) {
        QProgressBar* bar = panel->ProgressBar();
        bar->setValue(std::min(walked_, bar->maximum()));
        panel->SetCaption(messaging::SendingStepCaption(walked_));
        const int state = failed ? 1 : 0;
        if (state != barState_) {
            barState_ = state;
            if (failed)
                panel->SetBarColours(ui::ProgressPanel::kFailedTrack,
                                     ui::ProgressPanel::kFailedChunk);
            else
                panel->SetBarColours(ui::ProgressPanel::kTrack, ui::ProgressPanel::kChunk);
        }
    }
    if (walked_ < cnt) return;
    walk_->stop();
    send_.ClosePanel();
    shell_.RefreshBalance();
    // Answer 2 of the result box opens the reports section and asks for today's report.
    const int answer = shell_.MMessageBox(0, 2, messaging::OutcomeText(cnt, successes_, smsCount_));
    if (answer == 2) {
        shell_.OpenSection(ui::kReports);
        emit shell_.Events().todayReportRequested();  // "сегодня", the report formed
    }
    Finish();
}

// Runs after either the error box or the result box. The mailing pointer and the recorded lines
// are dropped until the next start, and finished carries cnt_.
void SendFlow::Finish() {
    send_.End();
    mailing_ = nullptr;
    values_.clear();
    emit finished(cnt_);
}
