/*
 * Assembles and controls the reports section: the period panel on the left, and on the right a tab
 * widget with sent, scheduled and e-mail lists plus the infographics panel, above a tool panel
 * with search bars, a delete button and the spreadsheet button. Forming a report fills a list from
 * the session through the reports builders; sent and scheduled rows point into sentObjects_ and
 * scheduledObjects_, so those containers are cleared together with their lists. Tab changes go
 * through PageChanged, which redraws the shared counters and the tool panel for that page. Shell
 * events for centre changes, cleared history, account data and today's reports reset or refill the
 * lists.
 */
#include "account/forms/ReportsPage.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QStackedWidget>
#include <QTabWidget>
#include <QToolButton>

#include "account/forms/ChartsPanel.h"
#include "account/forms/TVRItemForm.h"
#include "account/reports/RowCommands.h"
#include "account/reports/SpreadsheetReports.h"
#include "messaging/MessageList.h"
#include "messaging/ScheduledDelete.h"
#include "messaging/SendTexts.h"
#include "messaging/VendorRequests.h"
#include "messaging/gateways/ActiveGateway.h"
#include "model/Numbers.h"
#include "model/StableSort.h"
#include "model/TSession.h"
#include "service/SendGuard.h"
#include "ui/ContextMenuKeys.h"
#include "ui/IconList.h"
#include "ui/ListTools.h"
#include "ui/MenuItems.h"
#include "ui/ReportList.h"
#include "ui/ShellProgress.h"
#include "ui/Tag.h"

using reports::PeriodButton;

namespace {

constexpr const char16_t* kSorting = u"Сортировка списка ...";

double Percent(int n, int total) {
    // Share of n in total as a whole percent; a zero total gives 0 instead of dividing. Example: 5
    // of 20 gives 25, 0 of 0 gives 0.
    return total == 0 ? 0.0 : static_cast<double>(numbers::RoundHalfEven(n * 100.0 / total));
}

// The vendor service (or no centre) is active, not a gateway.
bool VendorActive(const TSession& s) {
    // True when no centre is set or the active centre's ID is not a gateway one.
    return !s.ActiveSMSC || !messaging::IsGatewayCentre(s.ActiveSMSC->ID);
}

// The rows of `list` as model rows, appended in bulk.
void AppendRows(ui::ReportList* list, std::vector<ui::ReportListModel::Row> rows) {
    ui::ReportListModel& m = list->Model();
    // Appends are bracketed by BeginUpdate/EndUpdate so the view refreshes once for the whole
    // batch.
    m.BeginUpdate();
    for (auto& r : rows) m.Append(std::move(r));
    m.EndUpdate();
}

}  // namespace

ReportsPage::ReportsPage(TSession& session, ui::Shell& shell, QWidget* parent)
    : ui::SectionPage(QStringLiteral("TabSheet3"), QStringLiteral("RzPanel71"),
                      QStringLiteral("Bevel6"), QStringLiteral("Отчеты"),
                      QStringLiteral("Отчеты об отправленных и запланированных сообщениях, "
                                     "статистика доставки"),
                      parent),
      session_(session),
      shell_(shell),
      post_(&service::PostCall) {
    auto* row = new QHBoxLayout;
    Body()->addLayout(row, 1);

    period_ = new ReportPeriodPanel(this);
    // The period panel's form button and charts button are routed to this page.
    connect(period_, &ReportPeriodPanel::formClicked, this, &ReportsPage::RzButton5Click);
    connect(period_, &ReportPeriodPanel::chartsClicked, this,
            [this] { pages_->setCurrentIndex(kChartsTab); });
    row->addWidget(period_);

    auto* right = new QWidget(this);
    auto* rightLayout = new QVBoxLayout(right);
    rightLayout->setContentsMargins(0, 0, 0, 0);
    pages_ = new QTabWidget(right);
    pages_->setObjectName(QStringLiteral("RzPageControl2"));
    auto addPage = [this](QWidget* page, const char* name, const QString& title) {
        page->setObjectName(QString::fromLatin1(name));
        pages_->addTab(page, title);
    };
    // Each list lies over the placeholder, which shows until the list is first filled.
    auto listPage = [&](const char* sheet, const char* list, const QString& title) {
        auto* page = new QStackedWidget(pages_);
        auto* placeholder = new QLabel(QString::fromUtf16(reports::kFormReportPlaceholder), page);
        placeholder->setAlignment(Qt::AlignCenter);
        placeholder->setWordWrap(true);
        page->addWidget(placeholder);
        ui::ReportList* lv = MakeList(list, page);
        lv->setAccessibleName(title.trimmed());
        page->addWidget(lv);
        addPage(page, sheet, title);
        return lv;
    };
    // Tabs are added in the order sent, scheduled, e-mail, infographics, the indexes the k*Tab
    // constants are compared against.
    sent_ = listPage("TabSheet5", "RzListView5", QStringLiteral(" Отправленные"));
    scheduled_ =
        listPage("TabSheet8", "RzListView8", QStringLiteral(" Запланированные к отправке"));
    email_ = listPage("TabSheet12", "RzListView10", QStringLiteral(" E-Mail"));
    charts_ = new ChartsPanel(session_, pages_);
    addPage(charts_, "TabSheet15", QStringLiteral(" Инфографика"));
    // Multi-select on sent and scheduled only; the resend and send-again "Только выбранным"
    // commands use the selection.
    sent_->SetMultiSelect(true);
    scheduled_->SetMultiSelect(true);
    // The infographics button shows the picture of the chart kind chosen (pie or bar).
    period_->RzBitBtn15()->setIcon(charts_->RzBitBtn17()->icon());
    connect(charts_, &ChartsPanel::chartImageChanged, period_->RzBitBtn15(), &QToolButton::setIcon);
    rightLayout->addWidget(pages_, 1);
    // BuildToolPanel must run before BuildEmailList: it creates searchStack_, which the e-mail bar
    // joins, and it needs sent_ and scheduled_.
    BuildToolPanel(right);
    rightLayout->addWidget(toolPanel_);
    BuildEmailList();
    row->addWidget(right, 1);

    printMenu_ = ui::MakePopupMenu(this, "PopupMenu6");  // "Распечатать (Microsoft Excel)"
    ui::AddItem(printMenu_, "MenuItem8", QStringLiteral("Общий отчет"),
                [this] { PrintReport(reports::SheetReport::General); });
    ui::AddItem(printMenu_, "MenuItem9", QStringLiteral("Отчет по контактам"),
                [this] { PrintReport(reports::SheetReport::ByContacts); });
    // The menu arrow offers both workbook kinds; a plain click prints by contacts.
    printButton_->setMenu(printMenu_);
    ui::OpenMenuByKeyboard(printButton_);

    sentMenu_ = ui::MakePopupMenu(this, "PopupMenu8");  // sent-messages report list
    QMenu* resend = ui::AddSubmenu(sentMenu_, "N32", QStringLiteral("Повторить отправку"));
    ui::AddItem(resend, "N42", QStringLiteral("Всем"), [this] { N42Click(false); });
    ui::AddItem(resend, "N43", QStringLiteral("Только выбранным"), [this] { N42Click(true); });
    QMenu* sendAgain = ui::AddSubmenu(sentMenu_, "N39", QStringLiteral("Отправить сообщение"));
    ui::AddItem(sendAgain, "N40", QStringLiteral("Всем"), [this] { N40Click(false); });
    ui::AddItem(sendAgain, "N41", QStringLiteral("Только выбранным"), [this] { N40Click(true); });
    sent_->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(sent_, &QWidget::customContextMenuRequested, this, [this](const QPoint& p) {
        // The context menu opens only when the sent list has rows.
        if (sent_->Items().Count() > 0) sentMenu_->popup(sent_->viewport()->mapToGlobal(p));
    });

    Offer(ui::MakeAction(this, "N26", QStringLiteral("Очистить историю рассылок"),
                         [this] { N26Click(); }));

    connect(pages_, &QTabWidget::currentChanged, this, &ReportsPage::PageChanged);
    connect(&shell_.Events(), &ui::ShellEvents::todayReportRequested, this,
            &ReportsPage::OpenTodayReport);
    connect(&shell_.Events(), &ui::ShellEvents::todayEmailReportRequested, this,
            &ReportsPage::OpenTodayEmailReport);
    connect(&shell_.Events(), &ui::ShellEvents::historyCleared, this, &ReportsPage::ClearLists);
    connect(&shell_.Events(), &ui::ShellEvents::accountDataChanged, this,
            &ReportsPage::ShowForCentre);
    connect(&shell_.Events(), &ui::ShellEvents::centreChanged, this, &ReportsPage::CentreChanged);

    // Starts with no infographics, then sizes tabs, counters and tools to the active centre.
    charts_->ShowInfographics(false);
    UpdateToolPanel();
    ShowForCentre();
}

ReportsPage::~ReportsPage() = default;

// --- building ---

ui::ReportList* ReportsPage::MakeList(const char* name, QWidget* parent) {
    auto* lv = new ui::ReportList(parent);
    lv->setObjectName(QString::fromLatin1(name));
    // Six columns; the text column gets no fixed width.
    lv->AddColumn(QStringLiteral("Дата"), 145);
    lv->AddColumn(QStringLiteral("Телефон"), 100);
    lv->AddColumn(QStringLiteral("Статус"), 85);
    lv->AddColumn(QStringLiteral("Подпись"), 100);
    lv->AddColumn(QStringLiteral("СМС"), 40);
    lv->AddColumn(QStringLiteral("Текст"));
    // One handler serves every list, which is passed in so sorting and the detail form act on the
    // list clicked.
    connect(lv, &ui::ReportList::columnClick, this,
            [this, lv](int c) { RzListView5ColumnClick(lv, c); });
    connect(lv, &ui::ReportList::itemDblClick, this, [this, lv] { RzListView5DblClick(lv); });
    // Row hint: the selected row's text and status.
    connect(lv, &ui::ReportList::selectionChange, this, [lv] {
        const ui::ListItem it = lv->Selected();
        lv->setToolTip(it.IsValid() ? reports::RowHint(it.SubItem(reports::kTextColumn),
                                                       it.SubItem(reports::kStatusColumn))
                                    : QString());
    });
    return lv;
}

void ReportsPage::BuildToolPanel(QWidget* parent) {
    toolPanel_ = new QWidget(parent);
    toolPanel_->setObjectName(QStringLiteral("RzPanel66"));
    auto* l = new QHBoxLayout(toolPanel_);
    l->setContentsMargins(0, 0, 0, 0);
    searchStack_ = new QStackedWidget(toolPanel_);
    const ui::SearchBarNames names = {"RzEdit6", "RzBitBtn6", "RzBitBtn10", "RzBitBtn9",
                                      "RzBitBtn7"};
    // Two bars with the same object names share one stack; UpdateToolPanel shows the one of the
    // current tab.
    sentSearch_ =
        new ui::SearchBar(sent_, names, QStringLiteral("поиск контактов"), &shell_, searchStack_);
    scheduledSearch_ = new ui::SearchBar(scheduled_, names, QStringLiteral("поиск контактов"),
                                         &shell_, searchStack_);
    searchStack_->addWidget(sentSearch_);
    searchStack_->addWidget(scheduledSearch_);
    // Filter off rebuilds the report; filter on recomputes the summary from what is left.
    sentSearch_->SetReload([this] {
        const messaging::MessagePeriod p = Period();
        ShowReports(p.first, p.last);
    });
    scheduledSearch_->SetReload([this] { FillScheduled(); });
    sentSearch_->SetAfterFilter([this] { AfterFilter(sentSearch_); });
    scheduledSearch_->SetAfterFilter([this] { AfterFilter(scheduledSearch_); });
    l->addWidget(searchStack_);
    l->addStretch(1);
    deleteButton_ = new QPushButton(QStringLiteral("Удалить"), toolPanel_);
    deleteButton_->setObjectName(QStringLiteral("RzButton37"));
    // Hidden until the scheduled tab shows it.
    deleteButton_->hide();
    connect(deleteButton_, &QPushButton::clicked, this, &ReportsPage::RzButton37Click);
    l->addWidget(deleteButton_);
    printButton_ = new QToolButton(toolPanel_);
    printButton_->setText(QStringLiteral("Распечатать (Microsoft Excel)"));
    printButton_->setObjectName(QStringLiteral("RzButton34"));
    printButton_->setPopupMode(QToolButton::MenuButtonPopup);
    printButton_->setToolButtonStyle(Qt::ToolButtonTextOnly);
    connect(printButton_, &QToolButton::clicked, this,
            [this] { PrintReport(reports::SheetReport::ByContacts); });
    l->addWidget(printButton_);
    // Both a click and a selection change re-evaluate whether the delete button is enabled.
    connect(scheduled_, &ui::ReportList::itemClick, this, &ReportsPage::RzListView8Click);
    connect(scheduled_, &ui::ReportList::selectionChange, this, &ReportsPage::RzListView8Click);
}

// --- period ---

void ReportsPage::RadioButtonClick(PeriodButton button) { period_->RadioButtonClick(button); }
void ReportsPage::DateTimePicker1Click() { period_->DateTimePicker1Click(); }
messaging::MessagePeriod ReportsPage::Period() const { return period_->Period(); }

ui::SearchBar* ReportsPage::Search() const {
    const int tab = pages_->currentIndex();
    // The sent and infographics tabs both use the sent bar.
    return tab == kScheduledTab ? scheduledSearch_ : (tab == kEmailTab ? emailSearch_ : sentSearch_);
}

int ReportsPage::ShowReports(TDateTime BeginDate, TDateTime EndDate) {
    // Clears rows and sort marks before rebuilding, and sentObjects_ before new rows point into
    // it.
    sent_->Items().Clear();
    for (int c = 0; c < sent_->ColumnCount(); ++c)
        sent_->SetColumnCaption(c, reports::WithoutSortMark(sent_->ColumnCaption(c)));
    sentObjects_.clear();
    const reports::SentReport report =
        reports::BuildSentReport(session_, messaging::MessagePeriod{BeginDate, EndDate});
    std::vector<ui::ReportListModel::Row> rows;
    rows.reserve(report.rows.size());
    for (const reports::ReportRow& r : report.rows) {
        sentObjects_.push_back({r.data});
        rows.push_back({r.date, r.SubItems(), r.icon, false, &sentObjects_.back()});
    }
    AppendRows(sent_, std::move(rows));
    ShowList(sent_, true);

    // Kept so a later filter can replace it with a summary of the rows left.
    sentSummary_ = report.summary;
    period_->DrawSentCounters(sentSummary_);
    const reports::Summary& s = sentSummary_;
    // Reads value labels 6..8 after DrawSentCounters set them, so the charts get the same texts as
    // the counters; example: zero rows gives 0 for every percent.
    charts_->SetSummary(Percent(s.delivered, s.rows), Percent(s.errors, s.rows),
                        Percent(s.Delivering(), s.rows), period_->Counter(6)->text(),
                        period_->Counter(7)->text(), period_->Counter(8)->text());
    const bool any = s.rows > 0;
    charts_->ShowInfographics(any);
    period_->RzBitBtn15()->setEnabled(any);
    // Chart data is loaded only when the report has rows.
    if (any) charts_->LoadDataForChart_2();
    period_->HidePlaceholder();
    UpdateToolPanel();
    // Redraws counters for the current tab, so forming on the scheduled tab still shows scheduled
    // counters.
    PageChanged(pages_->currentIndex());
    // Returns the credits total, not the row count.
    return s.credits;
}

void ReportsPage::UpdateToolPanel() {
    const int tab = pages_->currentIndex();
    const ui::ReportList* lv =
        tab == kScheduledTab ? scheduled_ : (tab == kEmailTab ? email_ : sent_);
    // A filter that left no rows still counts, so the bar stays reachable to switch the filter
    // off.
    const bool rows = lv->Model().Count() > 0 || Search()->FilterOn();
    toolPanel_->setVisible(rows && tab != kChartsTab);
    // Printing needs the sent or scheduled tab, at least one row and an account Status above 0.
    printButton_->setEnabled((tab == kSentTab || tab == kScheduledTab) && lv->Model().Count() > 0 &&
                             session_.Status > 0);
    searchStack_->setCurrentWidget(Search());
}

void ReportsPage::PageChanged(int index) {
    // The infographics tab also runs TabSheet5Show so the panel shows the sent counters behind the
    // charts.
    if (index == kSentTab || index == kChartsTab) TabSheet5Show();
    if (index == kChartsTab) charts_->TabSheet15Show();
    if (index == kScheduledTab) TabSheet8Show();
    if (index == kEmailTab) TabSheet12Show();
}

void ReportsPage::TabSheet5Show() {
    // Asking the service is offered only when the vendor service is active.
    period_->RzCheckBox4()->setEnabled(VendorActive(session_));
    period_->RzGroupBox16()->setEnabled(true);
    deleteButton_->hide();
    period_->RestoreSentCounters();
    UpdateToolPanel();
    period_->RzButton5()->setEnabled(true);
}

void ReportsPage::TabSheet8Show() {
    // The scheduled list does not use the period, so the period group is disabled.
    period_->RzGroupBox16()->setEnabled(false);
    deleteButton_->show();
    // Shown disabled until a deletable row is selected.
    deleteButton_->setEnabled(false);
    ShowReportsForScheduledMessages();
}

// --- scheduled list ---

void ReportsPage::FillScheduled() {
    scheduled_->Items().Clear();
    scheduledObjects_.clear();
    const reports::ScheduledReport report = reports::BuildScheduledReport(session_);
    std::vector<ui::ReportListModel::Row> rows;
    rows.reserve(report.rows.size());
    for (const reports::ReportRow& r : report.rows) {
        scheduledObjects_.push_back({r.data, r.record, r.recordStatus});
        rows.push_back({r.date, r.SubItems(), r.icon, false, &scheduledObjects_.back()});
    }
    AppendRows(scheduled_, std::move(rows));
    ShowList(scheduled_, true);
    // The shared counter labels are redrawn only while the scheduled tab is current.
    if (pages_->currentIndex() == kScheduledTab)
        period_->DrawScheduledCounters(report.waiting, report.sent);
    UpdateToolPanel();
    // Re-evaluates the delete button for the new selection.
    RzListView8Click();
}

void ReportsPage::RzListView8Click() {
    const ui::ListItem it = scheduled_->Selected();
    const TTmC* c = it.IsValid() ? it.Data().As<TTmC>() : nullptr;
    // Enabled only when the selected row's data gives a TTmC with Status 1; no row or no TTmC
    // leaves it disabled.
    deleteButton_->setEnabled(c && c->Status == 1);
}

// --- list tools ---

void ReportsPage::RzListView5ColumnClick(ui::ReportList* list, int column) {
    const int count = list->Items().Count();
    if (column < 0 || column >= list->ColumnCount()) return;
    ui::ShellProgress progress(shell_, QString::fromUtf16(kSorting));
    const bool marked = list->ColumnCaption(column).contains(u'*');
    // A caption containing '*' is the sorted column, so a second click flips the direction; any
    // other column starts ascending. Example: clicking Телефон twice gives descending, then Статус
    // gives ascending.
    list->SetTag(marked ? (list->Tag() == 0 ? 1 : 0) : 0);  // 1: descending
    for (int c = 0; c < list->ColumnCount(); ++c)
        list->SetColumnCaption(c, reports::WithoutSortMark(list->ColumnCaption(c)));
    list->SetColumnCaption(column, reports::WithSortMark(list->ColumnCaption(column)));

    ui::ReportListModel& m = list->Model();
    QStringList keys;
    keys.reserve(count);
    for (int i = 0; i < count; ++i) {
        const ui::ReportListModel::Row& r = m.At(i);
        // Column 0 sorts by the row caption, any other column by sub-item column - 1.
        keys << (column == 0 ? r.caption : r.subItems.value(column - 1));
    }
    // Stable order: rows with equal keys keep their previous order.
    const std::vector<int> order = model::StableOrder(keys, list->Tag() == 1);
    std::vector<ui::ReportListModel::Row> rows;
    rows.reserve(order.size());
    for (int i : order) rows.push_back(m.At(i));
    const int selected = list->ItemIndex();
    m.BeginUpdate();
    m.Clear();
    for (auto& r : rows) m.Append(std::move(r));
    m.EndUpdate();
    // Restores the selected position, checked against the row count read before sorting.
    if (selected >= 0 && selected < count) list->SetItemIndex(selected);
}

void ReportsPage::AfterFilter(ui::SearchBar* bar) {
    // Only the sent list recomputes its summary from the remaining rows; the scheduled bar just
    // refreshes the tool panel.
    if (bar == sentSearch_ && bar->FilterOn()) {
        std::vector<QStringList> rows;
        const ui::ReportListModel& m = sent_->Model();
        rows.reserve(static_cast<std::size_t>(m.Count()));
        for (int i = 0; i < m.Count(); ++i) rows.push_back(m.At(i).subItems);
        sentSummary_ = reports::SummaryOfRows(rows);
        period_->DrawSentCounters(sentSummary_);
    }
    UpdateToolPanel();
}

void ReportsPage::RzListView5DblClick(ui::ReportList* list) {
    // Opens the detail form only when a row is selected, modally over the main window.
    if (!list->Selected().IsValid()) return;
    TVRItemForm form(list, shell_.Window());
    form.exec();
}

// --- commands ---

void ReportsPage::N26Click() {
    // Proceeds only when the question box returns 0.
    if (shell_.MMessageBox(1, 1, QString::fromUtf16(reports::kClearHistoryQuestion)) != 0) return;
    session_.SMessages.clear();
    ClearLists();
    shell_.MMessageBox(0, 0, QString::fromUtf16(reports::kHistoryCleared));
}

void ReportsPage::ShowForCentre() {
    const bool vendor = VendorActive(session_);
    // Leaves the scheduled tab before hiding it, so the current tab is never a hidden one.
    if (!vendor && pages_->currentIndex() == kScheduledTab) pages_->setCurrentIndex(kSentTab);
    pages_->setTabVisible(kScheduledTab, vendor);
    period_->RzCheckBox4()->setEnabled(vendor);
    // The credits counter is shown only for the vendor service.
    period_->ShowCredits(vendor);
    UpdateToolPanel();  // the spreadsheet button follows the account's status
}

void ReportsPage::CentreChanged() {
    // Resets lists, counters and infographics, then checks "Запросить данные с сервера" when the
    // vendor service is active.
    ClearLists();
    sentSummary_ = {};
    period_->DrawSentCounters(sentSummary_);
    charts_->ShowInfographics(false);
    period_->RzBitBtn15()->setEnabled(false);
    period_->RzCheckBox4()->setChecked(VendorActive(session_));
    ShowForCentre();
    PageChanged(pages_->currentIndex());
}

void ReportsPage::ShowList(ui::ReportList* list, bool shown) {
    auto* page = qobject_cast<QStackedWidget*>(list->parentWidget());
    // Index 1 shows the list, 0 the placeholder; a list outside such a stack is left as is.
    if (page) page->setCurrentIndex(shown ? 1 : 0);
}

// Clears the sent and scheduled lists only; the e-mail list and its bar are not touched.
void ReportsPage::ClearLists() {
    // A filter over rows that are gone would keep the emptied tool panel up.
    sentSearch_->ResetFilter();
    scheduledSearch_->ResetFilter();
    sent_->Items().Clear();
    scheduled_->Items().Clear();
    ShowList(sent_, false);
    ShowList(scheduled_, false);
    sentObjects_.clear();
    scheduledObjects_.clear();
    toolPanel_->hide();
}

QList<int> ReportsPage::ChosenSentRows(bool selectedOnly) const {
    // Without selectedOnly every index from 0 to the row count minus one is returned.
    if (selectedOnly) return sent_->SelectedIndexes();
    QList<int> all;
    for (int i = 0; i < sent_->Items().Count(); ++i) all << i;
    return all;
}

void ReportsPage::N40Click(bool selectedOnly) {
    const QList<int> rows = ChosenSentRows(selectedOnly);
    // No rows means no question and no mailing.
    if (rows.isEmpty()) return;
    if (shell_.MMessageBox(1, 1, reports::SendToRowsQuestion(rows.size(), selectedOnly)) != 0)
        return;
    QStringList phones;
    for (int i : rows) phones << sent_->Items()[i].SubItem(reports::kPhoneColumn);
    // The new mailing is dated now, with the phones of the chosen rows.
    const reports::NewMailing made = reports::MailingForPhones(session_, phones, datetime::Now());
    // Contacts are announced as changed only when a book was made; the mailings section then opens
    // with the new mailing selected.
    if (made.book) emit shell_.Events().contactsChanged();
    emit shell_.Events().mailingsChanged();
    emit shell_.Events().selectMailing(made.mailing);
    shell_.OpenSection(ui::kMailings);
}
