// The jobs of the "Отчеты" section, each a watched operation (ui/WatchedOperation.h): the
// report of the period (downloaded, or the statuses of the records held polled; Timer7), the
// check of the due scheduled records, the deletion of scheduled sends (Timer9) and the
// repeated sends of sent rows.
#include <QCheckBox>
#include <QProgressBar>
#include <QTimer>

#include "account/forms/ReportsPage.h"
#include "account/reports/RowCommands.h"
#include "messaging/MessageList.h"
#include "messaging/ScheduledDelete.h"
#include "messaging/SendTexts.h"
#include "messaging/VendorRequests.h"
#include "messaging/gateways/ActiveGateway.h"
#include "model/TSession.h"
#include "service/SendGuard.h"
#include "ui/ListTools.h"
#include "ui/ProgressPanel.h"
#include "ui/ReportList.h"
#include "ui/ShellProgress.h"

namespace {

constexpr const char16_t* kForming = u"Формирование отчета ...";
constexpr const char16_t* kPublishing = u"Публикация данных отчета ...";
constexpr const char16_t* kChecking = u"Проверка статусов запланированных к отправке сообщений ...";

}  // namespace

// Each job below reads the base address through this call when it is built.
QString ReportsPage::ServiceBase() const { return service::ServiceBaseUrl(); }

// Each job reads the transport through this call when it is built, so a transport set later only
// reaches jobs started after it.
service::Post ReportsPage::Transport() const { return post_; }

// True while any of the five watched operations of the section runs; the deletion and the repeated
// send do nothing while it holds.
bool ReportsPage::Busy() const {
    return report_.Running() || scheduledCheck_.Running() || delete_.Running() ||
           resend_.Running() || print_.Running();
}

// Resets the search filter first, then chooses by the inner page: the scheduled page starts the
// check of due records, the e-mail page shows its reports, and any other page forms the report of
// the period.
void ReportsPage::RzButton5Click() {
    ui::SearchBar* bar = Search();
    bar->ResetFilter();
    bar->DisableMatchButtons();
    const int tab = pages_->currentIndex();
    if (tab == kScheduledTab) {
        ShowReportsForScheduledMessages();
        return;
    }
    if (tab == kEmailTab) {
        ShowReportsForEMLMessages();
        return;
    }
    const messaging::MessagePeriod period = Period();
    // The download of the period's messages from the service, or the status poll of the
    // records held.
    struct Input {
        bool download = false;
        service::CallJob request;
        int delta = 0;
        messaging::PollJob poll;
    };
    Input in;
    // A box that is checked but disabled counts as off, so the statuses of the records held are
    // polled instead of downloaded.
    in.download = period_->RzCheckBox4()->isChecked() && period_->RzCheckBox4()->isEnabled();
    if (in.download) {
        const service::VendorCredentials vendor = service::VendorCredentials::Of(session_);
        in.request.call = service::ServiceCall::Vendor(
            ServiceBase(), service::script::kPeriodMessages, vendor,
            messaging::BuildMessageListRequest(vendor, period), session_.GetProxyAsString());
        // The session's delta goes with the job because the answer is parsed on the worker, away
        // from the session.
        in.delta = session_.delta;
        in.request.post = Transport();
    } else {
        // Only records of the period that are still pending at this moment are taken for the poll.
        in.poll = messaging::TakePollJob(session_, period.first, period.last, datetime::Now());
        in.poll.post = Transport();
        in.poll.serviceBase = ServiceBase();
        in.poll.gateway = gateways::ActiveStatusHook(session_);
    }
    ui::Watch watch;
    watch.caption = QString::fromUtf16(kForming);
    watch.status = watch.caption;
    watch.guard = true;
    watch.pendingCnt = 0;
    // The job lambda takes its Input by value and captures nothing, so it never touches the page
    // or the session; its Report goes to done, and cnt turns it into the outcome code.
    report_.Start(watch, std::move(in),
                  [](Input job) {
                      Report out;
                      out.downloaded = job.download;
                      if (!job.download) {
                          out.poll = messaging::RunPoll(std::move(job.poll));
                          return out;
                      }
                      const QString answer = job.request.Run().text;
                      // No answer at all is a failed download; an answer is parsed whole here and
                      // only then merged, so a period never loses its records to a broken answer.
                      if (answer.isEmpty()) return out;
                      out.parsed = messaging::ParseMessageList(answer, job.delta);
                      // Cnt set to 1 marks a parsed answer; ReportDone merges the list only then.
                      out.Cnt = 1;
                      return out;
                  },
                  {.done = [this, period](Report r) { ReportDone(r, period); },
                   .cnt = [](const Report& r) { return r.Code(); }});
}

void ReportsPage::ReportDone(const Report& r, const messaging::MessagePeriod& period) {
    // A poll's outcome is applied whatever its code; downloaded records are merged only when the
    // worker parsed an answer.
    if (!r.downloaded)
        messaging::ApplyPollOutcome(session_, r.poll);
    else if (r.Cnt == 1)
        messaging::MergeMessageList(session_, r.parsed, period.first, period.last, 0);
    // A code below 1 shows the error box; otherwise the list is redrawn for the period the pickers
    // show now, which is read again rather than the captured one. Both paths emit reportShown.
    if (r.Code() < 1) {
        shell_.MMessageBox(2, 0, QString::fromUtf16(reports::kReportError));
    } else {
        ui::ShellProgress publishing(shell_, QString::fromUtf16(kPublishing));
        const messaging::MessagePeriod p = Period();
        ShowReports(p.first, p.last);
    }
    emit reportShown();
}

int ReportsPage::ShowReportsForScheduledMessages() {
    // Zero bounds take no period; clearing pending leaves only the scheduled records to check.
    messaging::PollJob job = messaging::TakePollJob(session_, 0, 0, datetime::Now());
    job.pending.clear();
    job.post = Transport();
    job.serviceBase = ServiceBase();
    ui::Watch watch;  // no outcome code: Cnt stays as it is
    watch.caption = QString::fromUtf16(kChecking);
    watch.panelAtOnce = true;
    watch.guard = true;
    const bool started =
        !job.scheduled.empty() &&
        scheduledCheck_.Start(watch, std::move(job),
                              [](messaging::PollJob j) { return messaging::RunPoll(std::move(j)); },
                              {.done = [this](messaging::PollOutcome o) {
                                  messaging::ApplyPollOutcome(session_, o);
                                  FillScheduled();
                                  emit reportShown();
                              }});
    // With no scheduled records, or when the operation did not start, the list is filled from the
    // session at once.
    if (!started) FillScheduled();
    // The credits come from the session as it is now, before any started check has ended.
    return reports::BuildScheduledReport(session_).credits;
}

// Builds two parallel lists from the selected rows whose data is a TTmC; other rows are skipped.
// The question shows "caption=first sub-item", and the delete list holds "ID_sch_mes=ID_SMes",
// e.g. 7 and 12 give "7=12".
void ReportsPage::RzButton37Click() {
    const QList<int> selected = scheduled_->SelectedIndexes();
    if (selected.isEmpty() || Busy()) return;
    QStringList question;
    QStringList deleteList;
    for (int i : selected) {
        const ui::ListItem it = scheduled_->Items()[i];
        const TTmC* c = it.Data().As<TTmC>();
        if (!c) continue;
        question << it.Caption() + u'=' + it.SubItem(0);
        deleteList << c->ID_sch_mes + u'=' + QString::number(c->ID_SMes);
    }
    if (deleteList.isEmpty()) return;
    // Any answer but 0 cancels.
    if (shell_.MMessageBox(1, 1, messaging::DeleteScheduledQuestion(question)) != 0) return;
    messaging::DeleteJob job = messaging::TakeDeleteJob(session_, deleteList);
    job.post = Transport();
    job.serviceBase = ServiceBase();
    ui::Watch watch;
    watch.caption = QString::fromUtf16(messaging::kDeletingCaption);
    watch.status = QString::fromUtf16(messaging::kDeletingStatus);
    watch.guard = true;
    watch.pendingCnt = 0;
    delete_.Start(watch, std::move(job),
                  [](messaging::DeleteJob j) { return messaging::RunDelete(j); },
                  {.done = [this, deleteList](int cnt) { DeleteDone(cnt, deleteList); },
                   .cnt = [](int cnt) { return cnt; }});
}

// Here -1 is success: only then are the deleted records removed from the session and the list
// refilled. Any other count shows the error box. Focus, balance and reportShown follow in both
// cases.
void ReportsPage::DeleteDone(int cnt, const QStringList& deleteList) {
    if (cnt == -1) {
        messaging::ApplyScheduledDelete(session_, deleteList);
        FillScheduled();
        shell_.MMessageBox(0, 0, QString::fromUtf16(messaging::kDeleteDone));
    } else {
        shell_.MMessageBox(2, 0, QString::fromUtf16(messaging::kDeleteError));
    }
    scheduled_->setFocus();
    shell_.RefreshBalance();
    emit reportShown();
}

void ReportsPage::N42Click(bool selectedOnly) {
    // An empty choice or a running operation ends the command before any question is asked.
    const QList<int> chosen = ChosenSentRows(selectedOnly);
    if (chosen.isEmpty() || Busy()) return;
    if (shell_.MMessageBox(1, 1, reports::ResendToRowsQuestion(chosen.size(), selectedOnly)) != 0)
        return;
    // The send guard is checked after the question, so a send that began while the box was open
    // still stops this one.
    if (service::GuardOf(session_).Busy()) return;
    std::vector<reports::ResendRow> rows;
    for (int i : chosen) {
        const ui::ListItem it = sent_->Items()[i];
        rows.push_back(
            {it.SubItem(reports::kPhoneColumn), it.SubItem(2), it.SubItem(reports::kTextColumn)});
    }
    // A non-null plan.book means the plan made a new book, so contactsChanged is emitted after the
    // outcomes are applied.
    reports::ResendPlan plan = reports::PlanResend(session_, rows, datetime::Now());
    for (messaging::SendJob& job : plan.jobs) {
        job.post = Transport();
        job.serviceBase = ServiceBase();
        job.gateway = gateways::ActiveSendHook(session_);
    }
    const bool newBook = plan.book != nullptr;
    const int count = static_cast<int>(plan.jobs.size());
    // The counter is shared between RunResend on the worker and the tick on the page. The tick
    // clamps the bar to count, e.g. count 3 and n 4 give a bar of 3, while the caption shows n.
    auto sent = std::make_shared<std::atomic<int>>(0);
    ui::Watch watch;  // no outcome code: the report formed at the end has its own
    watch.caption = QString::fromUtf16(messaging::kSendingCaption);
    watch.panelAtOnce = true;
    watch.guard = true;
    const bool started = resend_.Start(
        watch, std::move(plan.jobs),
        [sent](std::vector<messaging::SendJob> jobs) { return reports::RunResend(jobs, sent); },
        {.done =
             [this, newBook](std::vector<messaging::SendOutcome> outcomes) {
                 for (const messaging::SendOutcome& o : outcomes)
                     messaging::ApplySendOutcome(session_, nullptr, o);
                 if (newBook) emit shell_.Events().contactsChanged();
                 ResendDone(outcomes);
             },
         .tick =
             [this, sent, count](int) {
                 ui::ProgressPanel* panel = resend_.Panel();
                 if (!panel) return;
                 const int n = sent->load();
                 panel->ProgressBar()->setValue(std::min(n, count));
                 panel->SetCaption(messaging::SendingStepCaption(n));
             }});
    // The plain bar is sized to the number of jobs, and only when the operation started and has a
    // panel.
    if (ui::ProgressPanel* panel = started ? resend_.Panel() : nullptr) panel->ShowPlainBar(count);
}

void ReportsPage::ResendDone(const std::vector<messaging::SendOutcome>&) {
    // The outcomes were already applied in done; this only refreshes the balance, reports the end
    // and forms the report again.
    shell_.RefreshBalance();
    shell_.MMessageBox(0, 2, QString::fromUtf16(reports::kResendDone));
    // Once this operation has ended and given the guard back.
    QTimer::singleShot(0, this, [this] { RzButton5Click(); });
}

void ReportsPage::OpenTodayReport() {
    // Opens the section on the sent page with the period set to today before the report is formed.
    shell_.OpenSection(ui::kReports);
    pages_->setCurrentIndex(kSentTab);
    RadioButtonClick(reports::kToday);
    // Once the caller (the send's result box) has finished and given the send guard back.
    QTimer::singleShot(0, this, [this] { RzButton5Click(); });
}
