// The e-mail page of the "Отчеты" section (TabSheet12, list RzListView10): one row per
// recipient of the e-mail mailings sent in the period, with the result the SMTP server gave.
#include <QCheckBox>
#include <QGroupBox>
#include <QPushButton>
#include <QStackedWidget>
#include <QTabWidget>

#include "account/forms/ReportsPage.h"
#include "account/reports/EmailReport.h"
#include "ui/ListTools.h"
#include "ui/ReportList.h"
#include "ui/ShellProgress.h"

namespace {

constexpr const char16_t* kPublishing = u"Публикация данных отчета ...";

}  // namespace

void ReportsPage::BuildEmailList() {
    const QString captions[] = {QStringLiteral("Дата"),   QStringLiteral("Адрес"),
                                QStringLiteral("Статус"), QStringLiteral("Отправитель"),
                                QStringLiteral("EML"),    QStringLiteral("Текст")};
    // email_ comes from MakeList with six columns, matching these six captions.
    for (int c = 0; c < email_->ColumnCount(); ++c) email_->SetColumnCaption(c, captions[c]);
    // The same object names as the sent and scheduled bars; only one bar in the stack shows at a
    // time.
    const ui::SearchBarNames names = {"RzEdit6", "RzBitBtn6", "RzBitBtn10", "RzBitBtn9",
                                      "RzBitBtn7"};
    emailSearch_ =
        new ui::SearchBar(email_, names, QStringLiteral("поиск контактов"), &shell_, searchStack_);
    searchStack_->addWidget(emailSearch_);
    // Filter off builds the list again; filter on counts what is left.
    emailSearch_->SetReload([this] {
        const messaging::MessagePeriod p = Period();
        ShowEMLReports(p.first, p.last);
    });
    emailSearch_->SetAfterFilter([this] { EmailAfterFilter(); });
}

int ReportsPage::ShowReportsForEMLMessages() {
    // The progress caption stays up while publishing is in scope, that is until the list is built.
    ui::ShellProgress publishing(shell_, QString::fromUtf16(kPublishing));
    const messaging::MessagePeriod p = Period();
    const int rows = ShowEMLReports(p.first, p.last);
    emit reportShown();
    return rows;
}

int ReportsPage::ShowEMLReports(TDateTime BeginDate, TDateTime EndDate) {
    // Clears rows and sort marks so the rebuilt list shows in builder order.
    email_->Items().Clear();
    for (int c = 0; c < email_->ColumnCount(); ++c)
        email_->SetColumnCaption(c, reports::WithoutSortMark(email_->ColumnCaption(c)));
    const reports::EmailReport report =
        reports::BuildEmailReport(session_, messaging::MessagePeriod{BeginDate, EndDate});
    ui::ReportListModel& m = email_->Model();
    m.BeginUpdate();
    for (const reports::ReportRow& r : report.rows)
        m.Append({r.date, r.SubItems(), r.icon, false, nullptr});
    m.EndUpdate();
    ShowList(email_, true);
    // Cached so TabSheet12Show can redraw the counters without rebuilding.
    emailRows_ = static_cast<int>(report.rows.size());
    emailErrors_ = report.errors;
    period_->HidePlaceholder();
    // The shared counter labels are redrawn only while the e-mail tab is current.
    if (pages_->currentIndex() == kEmailTab) TabSheet12Show();
    return emailRows_;
}

void ReportsPage::EmailAfterFilter() {
    // With the filter off the reload rebuilds the list and its counters, so only the filtered case
    // recounts here.
    if (emailSearch_->FilterOn()) {
        const ui::ReportListModel& m = email_->Model();
        emailRows_ = m.Count();
        emailErrors_ = 0;
        for (int i = 0; i < m.Count(); ++i)
            if (m.At(i).imageIndex != 1) ++emailErrors_;
        period_->DrawEmailCounters(emailRows_, emailErrors_);
    }
    UpdateToolPanel();
}

void ReportsPage::TabSheet12Show() {
    period_->RzGroupBox16()->setEnabled(true);
    // The letters' results are the program's own records: nothing to ask the service.
    period_->RzCheckBox4()->setEnabled(false);
    period_->RzButton5()->setEnabled(true);
    deleteButton_->hide();
    period_->DrawEmailCounters(emailRows_, emailErrors_);
    UpdateToolPanel();
}

void ReportsPage::OpenTodayEmailReport() {
    // Switching tabs first runs TabSheet12Show through PageChanged; RzButton5Click then forms the
    // report for today's period.
    pages_->setCurrentIndex(kEmailTab);
    RadioButtonClick(reports::kToday);
    RzButton5Click();
}
