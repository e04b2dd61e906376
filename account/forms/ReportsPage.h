#pragma once
// The "Отчеты" section of the main window (page TabSheet3): the period group, the statistics
// counters, the sent, scheduled and e-mail report lists with their search row and tool panel,
// the infographics page, the row viewer. Owns the print menu PopupMenu6, the sent-messages
// menu PopupMenu8 ("Повторить отправку", "Отправить сообщение"), the report watch timer Timer7,
// the scheduled deletion watch timer Timer9 and the main-menu command "Очистить историю
// рассылок" (N26).
//
// The report download, the status poll, the scheduled check, the scheduled deletion and the
// repeated sends are watched operations (ReportJobs.cpp), the spreadsheet report another
// (ReportPrint.cpp); their results are applied to the session on the main thread. One send,
// poll or delete at a time per session (service::GuardOf). The period group and the statistics
// are ReportPeriodPanel.
#include <QMenu>
#include <QPointer>
#include <QTimer>
#include <atomic>
#include <deque>
#include <vector>

#include "account/forms/ReportPeriodPanel.h"
#include "account/reports/ReportRows.h"
#include "account/reports/SpreadsheetReports.h"
#include "messaging/Send.h"
#include "messaging/StatusPoll.h"
#include "model/Records.h"
#include "ui/SectionPage.h"
#include "ui/Shell.h"
#include "ui/WatchedOperation.h"

class ChartsPanel;
class QCheckBox;
class QDateEdit;
class QGroupBox;
class QLabel;
class QPushButton;
class QRadioButton;
class QStackedWidget;
class QTabWidget;
class QToolButton;
class TABook;
class TSession;

namespace ui {
class ProgressPanel;
class ReportList;
class SearchBar;
}  // namespace ui

// The data object of a sent-list row: the record's c1.
struct tmObj {
    QString s;
};

class ReportsPage : public ui::SectionPage {
    Q_OBJECT
public:
    ReportsPage(TSession& session, ui::Shell& shell, QWidget* parent = nullptr);
    ~ReportsPage() override;

    // Pages of RzPageControl2.
    enum ReportTab { kSentTab = 0, kScheduledTab = 1, kEmailTab = 2, kChartsTab = 3 };

    // --- handlers ---
    // A period button (RadioButton1Click .. RadioButton6Click).
    void RadioButtonClick(reports::PeriodButton button);
    // A date picker was changed by the user: a free period, no button checked.
    void DateTimePicker1Click();
    // "Сформировать отчет по рассылкам".
    void RzButton5Click();
    // The sent list from the records of the period; returns the SMS credits counted.
    int ShowReports(TDateTime BeginDate, TDateTime EndDate);
    // Checks the due scheduled records with the service (on a worker, under a progress panel),
    // then fills the scheduled list. Returns the credits of the rows shown now.
    int ShowReportsForScheduledMessages();
    void TabSheet5Show();
    void TabSheet8Show();
    // Sorts `list` by `column` (a header click): a second click on the marked column reverses.
    void RzListView5ColumnClick(ui::ReportList* list, int column);
    // The row viewer over `list`'s selected row (a double click); modal.
    void RzListView5DblClick(ui::ReportList* list);
    void RzListView8Click();
    // "Удалить" of the scheduled list.
    void RzButton37Click();
    // "Очистить историю рассылок".
    void N26Click();
    // Empties the sent and scheduled lists and hides the tool panel (history gone).
    void ClearLists();
    // The pages the active centre offers: the scheduled page, the server download and the
    // credits counter are the vendor service's; a gateway centre shows the sent page. Run
    // whenever the account data change.
    void ShowForCentre();
    // Another centre became active: the previous centre's rows and counters go, and "Запросить
    // данные с сервера" is checked for the vendor service and unchecked for a gateway.
    void CentreChanged();
    // "Отправить сообщение": all rows (N40) or the selected ones (N41).
    void N40Click(bool selectedOnly);
    // "Повторить отправку": all rows (N42) or the selected ones (N43).
    void N42Click(bool selectedOnly);
    // The send result's "Отчеты": the sent page, "сегодня", and the report formed.
    void OpenTodayReport();

    // --- the e-mail page (ReportsEmail.cpp) ---
    // "Сформировать отчет по рассылкам" on the e-mail page: the e-mail list of the pickers'
    // period under the panel "Публикация данных отчета ...". Returns the rows shown.
    int ShowReportsForEMLMessages();
    // The e-mail list from the e-mail message records of the period, and its counters; the
    // letters go through the user's own SMTP server, so the records the program keeps are the
    // results. Returns the rows shown.
    int ShowEMLReports(TDateTime BeginDate, TDateTime EndDate);
    // The e-mail page shown: its counters drawn again, the period group enabled, "Удалить"
    // hidden.
    void TabSheet12Show();
    // The e-mail send result's "Отчеты": the e-mail page, "сегодня", and the report formed.
    void OpenTodayEmailReport();
    // "Общий отчет" (MenuItem8) and "Отчет по контактам" (MenuItem9, and a click on RzButton34
    // itself) of the list shown now: the workbook is written on a worker under the progress
    // panel, whose caption and bar follow the rows written; the outcome is shown at the end.
    void PrintReport(reports::SheetReport kind);

    // The transport of the jobs (the web request library unless set).
    void SetTransport(service::Post post) { post_ = std::move(post); }

    // --- controls ---
    QMenu* PopupMenu6() const { return printMenu_; }
    QMenu* PopupMenu8() const { return sentMenu_; }
    QTimer* Timer7() const { return report_.Timer(); }
    QTimer* Timer9() const { return delete_.Timer(); }
    // The period group and the statistics (ReportPeriodPanel).
    QGroupBox* RzGroupBox16() const { return period_->RzGroupBox16(); }
    QDateEdit* DateTimePicker1() const { return period_->DateTimePicker1(); }
    QDateEdit* DateTimePicker2() const { return period_->DateTimePicker2(); }
    QRadioButton* RadioButton(reports::PeriodButton b) const { return period_->RadioButton(b); }
    QCheckBox* RzCheckBox4() const { return period_->RzCheckBox4(); }
    QPushButton* RzButton5() const { return period_->RzButton5(); }
    QLabel* Counter(int i) const { return period_->Counter(i); }
    QToolButton* RzBitBtn15() const { return period_->RzBitBtn15(); }
    QTabWidget* RzPageControl2() const { return pages_; }
    ui::ReportList* RzListView5() const { return sent_; }
    ui::ReportList* RzListView8() const { return scheduled_; }
    ui::ReportList* RzListView10() const { return email_; }
    QWidget* RzPanel66() const { return toolPanel_; }
    QPushButton* RzButton37() const { return deleteButton_; }
    // "Распечатать (Microsoft Excel)": a click prints "Отчет по контактам", its arrow opens
    // PopupMenu6. Enabled while the list shown has rows and the account's Status is above 0.
    QToolButton* RzButton34() const { return printButton_; }
    // The search row of the list shown now.
    ui::SearchBar* Search() const;
    ChartsPanel* Charts() const { return charts_; }
    // The period of the pickers.
    messaging::MessagePeriod Period() const;
    // A job of this page runs.
    bool Busy() const;

signals:
    // A report, scheduled list or deletion finished and its outcome was shown.
    void reportShown();

private:
    ui::ReportList* MakeList(const char* name, QWidget* parent);
    void BuildToolPanel(QWidget* parent);
    void PageChanged(int index);
    void BuildEmailList();
    void EmailAfterFilter();
    void UpdateToolPanel();
    // The list over its page's placeholder (shown), or the placeholder.
    void ShowList(ui::ReportList* list, bool shown);
    void FillScheduled();
    // The sent list's selected rows, or all of them.
    QList<int> ChosenSentRows(bool selectedOnly) const;
    void AfterFilter(ui::SearchBar* bar);
    void ResendDone(const std::vector<messaging::SendOutcome>& outcomes);
    QString ServiceBase() const;
    service::Post Transport() const;

    TSession& session_;
    ui::Shell& shell_;
    QMenu* printMenu_ = nullptr;
    QMenu* sentMenu_ = nullptr;

    ReportPeriodPanel* period_ = nullptr;
    QTabWidget* pages_ = nullptr;
    ui::ReportList* sent_ = nullptr;
    ui::ReportList* scheduled_ = nullptr;
    ui::ReportList* email_ = nullptr;
    ChartsPanel* charts_ = nullptr;
    QWidget* toolPanel_ = nullptr;
    QStackedWidget* searchStack_ = nullptr;
    ui::SearchBar* sentSearch_ = nullptr;
    ui::SearchBar* scheduledSearch_ = nullptr;
    ui::SearchBar* emailSearch_ = nullptr;
    QPushButton* deleteButton_ = nullptr;
    QToolButton* printButton_ = nullptr;

    // Data objects of the rows shown (the rows point at them).
    std::deque<tmObj> sentObjects_;
    std::deque<TTmC> scheduledObjects_;
    reports::Summary sentSummary_;
    // The e-mail list's counters: rows and errors (the sent figures keep the labels' tags).
    int emailRows_ = 0;
    int emailErrors_ = 0;

    service::Post post_;

    // "Сформировать отчет по рассылкам": the period's messages downloaded, or the statuses of
    // the records held polled; watched by Timer7.
    struct Report {
        bool downloaded = false;
        int Cnt = -1;  // the download's outcome code: 1 done, -1 failed
        messaging::ParsedMessageList parsed;
        messaging::PollOutcome poll;
        // The outcome code: the download's, or the poll's (1 done, 2 nothing to check, -1).
        int Code() const { return downloaded ? Cnt : (poll.Cnt == 0 ? -1 : poll.Cnt); }
    };
    ui::WatchedOperation<Report> report_{this, session_, &shell_, "Timer7"};
    void ReportDone(const Report& r, const messaging::MessagePeriod& period);
    ui::WatchedOperation<messaging::PollOutcome> scheduledCheck_{this, session_, &shell_};
    ui::WatchedOperation<int> delete_{this, session_, &shell_, "Timer9"};
    void DeleteDone(int cnt, const QStringList& deleteList);
    ui::WatchedOperation<std::vector<messaging::SendOutcome>> resend_{this, session_, &shell_};
    // The report workbook being written; the rows written so far with the stage (0 preparing
    // the data, 1 writing) for the panel.
    ui::WatchedOperation<reports::SheetReportResult> print_{this, session_, &shell_};
    struct PrintProgress {
        std::atomic<int> row{0};
        std::atomic<int> stage{0};
    };
    void PrintProgressTick(const PrintProgress& progress);
    void PrintDone(const reports::SheetReportResult& result);
};
