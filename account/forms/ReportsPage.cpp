#include "account/forms/ReportsPage.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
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
#include "model/TSession.h"
#include "service/SendGuard.h"
#include "ui/IconList.h"
#include "ui/ListTools.h"
#include "ui/MenuItems.h"
#include "ui/ProgressPanel.h"
#include "ui/ReportList.h"
#include "ui/ShellProgress.h"
#include "ui/Tag.h"

using reports::PeriodButton;

namespace {

constexpr const char16_t* kForming = u"Формирование отчета ...";
constexpr const char16_t* kPublishing = u"Публикация данных отчета ...";
constexpr const char16_t* kChecking = u"Проверка статусов запланированных к отправке сообщений ...";
constexpr const char16_t* kSorting = u"Сортировка списка ...";

// Captions of the counters: 0 first counter, 1 credits, 2..4 second to fourth counters.
const char16_t* const kSentCaptions[5] = {u"Отправлено :", u"Потрачено СМС кредитов :",
                                          u"Доставлено :", u"Ошибок :", u"Доставляется :"};
// The value control of each caption: 5 first counter, 9 credits, 6..8 second to fourth.
constexpr int kValueOf[5] = {5, 9, 6, 7, 8};

TDateTime FromQDate(const QDate& d) { return datetime::EncodeDate(d.year(), d.month(), d.day()); }

QDate ToQDate(TDateTime t) {
    int y = 0, m = 0, d = 0;
    datetime::DecodeDate(t, &y, &m, &d);
    return QDate(y, m, d);
}

double Percent(int n, int total) {
    return total == 0 ? 0.0 : static_cast<double>(numbers::RoundHalfEven(n * 100.0 / total));
}

// The vendor service (or no centre) is active, not a gateway.
bool VendorActive(const TSession& s) {
    return !s.ActiveSMSC || !messaging::IsGatewayCentre(s.ActiveSMSC->ID);
}

// The rows of `list` as model rows, appended in bulk.
void AppendRows(ui::ReportList* list, std::vector<ui::ReportListModel::Row> rows) {
    ui::ReportListModel& m = list->Model();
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

    auto* left = new QWidget(this);
    left->setFixedWidth(320);
    auto* leftLayout = new QVBoxLayout(left);
    leftLayout->setContentsMargins(0, 0, 0, 0);
    BuildPeriodGroup(left);
    leftLayout->addWidget(periodGroup_);
    leftLayout->addWidget(BuildStatistics(left), 1);
    row->addWidget(left);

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
    sent_ = listPage("TabSheet5", "RzListView5", QStringLiteral(" Отправленные"));
    scheduled_ =
        listPage("TabSheet8", "RzListView8", QStringLiteral(" Запланированные к отправке"));
    email_ = listPage("TabSheet12", "RzListView10", QStringLiteral(" E-Mail"));
    pages_->setTabVisible(kEmailTab, false);
    charts_ = new ChartsPanel(session_, pages_);
    addPage(charts_, "TabSheet15", QStringLiteral(" Инфографика"));
    sent_->SetMultiSelect(true);
    scheduled_->SetMultiSelect(true);
    // The infographics button shows the picture of the chart kind chosen (pie or bar).
    chartsButton_->setIcon(charts_->RzBitBtn17()->icon());
    connect(charts_, &ChartsPanel::chartImageChanged, chartsButton_, &QToolButton::setIcon);
    rightLayout->addWidget(pages_, 1);
    BuildToolPanel(right);
    rightLayout->addWidget(toolPanel_);
    row->addWidget(right, 1);

    printMenu_ = ui::MakePopupMenu(this, "PopupMenu6");  // "Распечатать (Microsoft Excel)"
    ui::AddItem(printMenu_, "MenuItem8", QStringLiteral("Общий отчет"),
                [this] { PrintReport(reports::SheetReport::General); });
    ui::AddItem(printMenu_, "MenuItem9", QStringLiteral("Отчет по контактам"),
                [this] { PrintReport(reports::SheetReport::ByContacts); });
    printButton_->setMenu(printMenu_);

    sentMenu_ = ui::MakePopupMenu(this, "PopupMenu8");  // sent-messages report list
    QMenu* resend = ui::AddSubmenu(sentMenu_, "N32", QStringLiteral("Повторить отправку"));
    ui::AddItem(resend, "N42", QStringLiteral("Всем"), [this] { N42Click(false); });
    ui::AddItem(resend, "N43", QStringLiteral("Только выбранным"), [this] { N42Click(true); });
    QMenu* sendAgain = ui::AddSubmenu(sentMenu_, "N39", QStringLiteral("Отправить сообщение"));
    ui::AddItem(sendAgain, "N40", QStringLiteral("Всем"), [this] { N40Click(false); });
    ui::AddItem(sendAgain, "N41", QStringLiteral("Только выбранным"), [this] { N40Click(true); });
    sent_->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(sent_, &QWidget::customContextMenuRequested, this, [this](const QPoint& p) {
        if (sent_->Items().Count() > 0) sentMenu_->popup(sent_->viewport()->mapToGlobal(p));
    });

    Offer(ui::MakeAction(this, "N26", QStringLiteral("Очистить историю рассылок"),
                         [this] { N26Click(); }));

    connect(pages_, &QTabWidget::currentChanged, this, &ReportsPage::PageChanged);
    connect(&shell_.Events(), &ui::ShellEvents::todayReportRequested, this,
            &ReportsPage::OpenTodayReport);
    connect(&shell_.Events(), &ui::ShellEvents::historyCleared, this, &ReportsPage::ClearLists);
    connect(&shell_.Events(), &ui::ShellEvents::accountDataChanged, this,
            &ReportsPage::ShowForCentre);
    connect(&shell_.Events(), &ui::ShellEvents::centreChanged, this, &ReportsPage::CentreChanged);

    RadioButtonClick(reports::kToday);
    DrawSentCounters({});
    charts_->ShowInfographics(false);
    UpdateToolPanel();
    ShowForCentre();
}

ReportsPage::~ReportsPage() = default;

// --- building ---

void ReportsPage::BuildPeriodGroup(QWidget* parent) {
    periodGroup_ = new QGroupBox(QStringLiteral(" Период: "), parent);
    periodGroup_->setObjectName(QStringLiteral("RzGroupBox16"));
    auto* grid = new QGridLayout(periodGroup_);
    auto* from = new QLabel(QStringLiteral("с"), periodGroup_);
    auto* to = new QLabel(QStringLiteral("по"), periodGroup_);
    picker1_ = new QDateEdit(periodGroup_);
    picker1_->setObjectName(QStringLiteral("DateTimePicker1"));
    picker2_ = new QDateEdit(periodGroup_);
    picker2_->setObjectName(QStringLiteral("DateTimePicker2"));
    for (QDateEdit* p : {picker1_, picker2_}) {
        p->setCalendarPopup(true);
        p->setDisplayFormat(QStringLiteral("dd.MM.yyyy"));
        connect(p, &QDateEdit::dateChanged, this, [this] {
            if (!settingDates_) DateTimePicker1Click();
        });
    }
    from->setBuddy(picker1_);
    to->setBuddy(picker2_);
    grid->addWidget(from, 0, 0);
    grid->addWidget(picker1_, 0, 1);
    grid->addWidget(to, 1, 0);
    grid->addWidget(picker2_, 1, 1);

    struct Radio {
        PeriodButton button;
        const char* name;
        const char16_t* text;
    };
    static constexpr Radio kRadios[] = {
        {reports::kToday, "RadioButton1", u"сегодня"},
        {reports::kYesterday, "RadioButton4", u"вчера"},
        {reports::kWeek, "RadioButton2", u"неделя"},
        {reports::kMonth, "RadioButton3", u"месяц"},
        {reports::kThreeMonths, "RadioButton6", u"3 мес."},
        {reports::kSixMonths, "RadioButton5", u"6 мес."},
    };
    for (int i = 0; i < 6; ++i) {
        const Radio& r = kRadios[i];
        auto* b = new QRadioButton(QString::fromUtf16(r.text), periodGroup_);
        b->setObjectName(QString::fromLatin1(r.name));
        // The buttons clear each other by hand: a free period leaves all six clear.
        b->setAutoExclusive(false);
        radios_[r.button] = b;
        grid->addWidget(b, 2 + i / 2, i % 2);
        const PeriodButton button = r.button;
        connect(b, &QRadioButton::clicked, this, [this, button] { RadioButtonClick(button); });
    }
    fromServer_ = new QCheckBox(QStringLiteral("Запросить данные с сервера"), periodGroup_);
    fromServer_->setObjectName(QStringLiteral("RzCheckBox4"));
    fromServer_->setChecked(true);
    grid->addWidget(fromServer_, 5, 0, 1, 2);
    formButton_ = new QPushButton(QStringLiteral("Сформировать отчет по рассылкам"), periodGroup_);
    formButton_->setObjectName(QStringLiteral("RzButton5"));
    connect(formButton_, &QPushButton::clicked, this, &ReportsPage::RzButton5Click);
    grid->addWidget(formButton_, 6, 0, 1, 2);
}

QWidget* ReportsPage::BuildStatistics(QWidget* parent) {
    auto* group = new QGroupBox(QStringLiteral(" Статистика : "), parent);
    group->setObjectName(QStringLiteral("RzGroupBox17"));
    auto* layout = new QVBoxLayout(group);
    statsPlaceholder_ =
        new QLabel(QStringLiteral("Необходимо задать период и Сформировать отчет "), group);
    statsPlaceholder_->setObjectName(QStringLiteral("RzLabel40"));
    statsPlaceholder_->setWordWrap(true);
    layout->addWidget(statsPlaceholder_);
    auto* scroll = new QScrollArea(group);
    scroll->setObjectName(QStringLiteral("ScrollBox2"));
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    auto* box = new QWidget(scroll);
    auto* grid = new QGridLayout(box);
    // Children in the order the counters are addressed: captions 0..4, values 5..9; rows:
    // first counter, second, third, fourth, credits.
    static constexpr int kRowOf[5] = {0, 4, 1, 2, 3};
    for (int i = 0; i < 10; ++i) {
        counters_[i] = new QLabel(box);
        counters_[i]->setObjectName(QStringLiteral("Counter%1").arg(i));
    }
    for (int i = 0; i < 5; ++i) {
        grid->addWidget(counters_[i], kRowOf[i], 0);
        QLabel* value = counters_[kValueOf[i]];
        grid->addWidget(value, kRowOf[i], 1);
        counters_[i]->setBuddy(value);
        QFont f = value->font();
        f.setBold(true);
        value->setFont(f);
    }
    auto* messages = new QLabel(QStringLiteral("Сообщений:"), box);
    messages->setObjectName(QStringLiteral("RzLabel41"));
    grid->addWidget(messages, 5, 0);
    chartsButton_ = new QToolButton(box);
    chartsButton_->setObjectName(QStringLiteral("RzBitBtn15"));
    chartsButton_->setToolTip(QStringLiteral("Инфографика"));
    chartsButton_->setAccessibleName(QStringLiteral("Инфографика"));
    chartsButton_->setEnabled(false);
    connect(chartsButton_, &QToolButton::clicked, this,
            [this] { pages_->setCurrentIndex(kChartsTab); });
    grid->addWidget(chartsButton_, 5, 1, Qt::AlignLeft);
    grid->setRowStretch(6, 1);
    scroll->setWidget(box);
    layout->addWidget(scroll, 1);
    return group;
}

ui::ReportList* ReportsPage::MakeList(const char* name, QWidget* parent) {
    auto* lv = new ui::ReportList(parent);
    lv->setObjectName(QString::fromLatin1(name));
    lv->AddColumn(QStringLiteral("Дата"), 145);
    lv->AddColumn(QStringLiteral("Телефон"), 100);
    lv->AddColumn(QStringLiteral("Статус"), 85);
    lv->AddColumn(QStringLiteral("Подпись"), 100);
    lv->AddColumn(QStringLiteral("СМС"), 40);
    lv->AddColumn(QStringLiteral("Текст"));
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
    connect(scheduled_, &ui::ReportList::itemClick, this, &ReportsPage::RzListView8Click);
    connect(scheduled_, &ui::ReportList::selectionChange, this, &ReportsPage::RzListView8Click);
}

// --- period ---

void ReportsPage::SetPickers(const messaging::MessagePeriod& p) {
    settingDates_ = true;
    picker1_->setDate(ToQDate(p.first));
    picker2_->setDate(ToQDate(p.last));
    settingDates_ = false;
}

messaging::MessagePeriod ReportsPage::Period() const {
    return {FromQDate(picker1_->date()), FromQDate(picker2_->date())};
}

void ReportsPage::RadioButtonClick(PeriodButton button) {
    for (int i = 0; i < 6; ++i) radios_[i]->setChecked(i == button);
    SetPickers(reports::PeriodOf(button, datetime::Date()));
}

void ReportsPage::DateTimePicker1Click() {
    for (QRadioButton* r : radios_) r->setChecked(false);
}

// --- forming a report ---

QString ReportsPage::ServiceBase() const { return service::ServiceBaseUrl(); }
service::Post ReportsPage::Transport() const { return post_; }

bool ReportsPage::Busy() const {
    return report_.Running() || scheduledCheck_.Running() || delete_.Running() ||
           resend_.Running() || print_.Running();
}

ui::SearchBar* ReportsPage::Search() const {
    return pages_->currentIndex() == kScheduledTab ? scheduledSearch_ : sentSearch_;
}

void ReportsPage::RzButton5Click() {
    ui::SearchBar* bar = Search();
    bar->ResetFilter();
    bar->DisableMatchButtons();
    const int tab = pages_->currentIndex();
    if (tab == kScheduledTab) {
        ShowReportsForScheduledMessages();
        return;
    }
    if (tab == kEmailTab) return;  // the e-mail report belongs to the e-mail mailing
    const messaging::MessagePeriod period = Period();
    // The download of the period's messages from the service, or the status poll of the
    // records held.
    struct Input {
        bool download = false;
        service::ServiceCall call;
        int delta = 0;
        service::Post post;
        messaging::PollJob poll;
    };
    Input in;
    in.download = fromServer_->isChecked() && fromServer_->isEnabled();
    if (in.download) {
        const service::VendorCredentials vendor = service::VendorCredentials::Of(session_);
        in.call = service::ServiceCall::Vendor(
            ServiceBase(), service::script::kPeriodMessages, vendor,
            messaging::BuildMessageListRequest(vendor, period), session_.GetProxyAsString());
        in.delta = session_.delta;
        in.post = Transport();
    } else {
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
    report_.Start(watch, std::move(in),
                  [](Input job) {
                      Report out;
                      out.downloaded = job.download;
                      if (!job.download) {
                          out.poll = messaging::RunPoll(std::move(job.poll));
                          return out;
                      }
                      const QString answer = job.post ? job.post(job.call).text : QString();
                      // No answer at all is a failed download; an answer is parsed whole here and
                      // only then merged, so a period never loses its records to a broken answer.
                      if (answer.isEmpty()) return out;
                      out.parsed = messaging::ParseMessageList(answer, job.delta);
                      out.Cnt = 1;
                      return out;
                  },
                  {.done = [this, period](Report r) { ReportDone(r, period); },
                   .cnt =
                       [](const Report& r) {
                           if (r.downloaded) return r.Cnt;
                           return r.poll.Cnt == 0 ? -1 : r.poll.Cnt;
                       }});
}

void ReportsPage::ReportDone(const Report& r, const messaging::MessagePeriod& period) {
    if (!r.downloaded)
        messaging::ApplyPollOutcome(session_, r.poll);
    else if (r.Cnt == 1)
        messaging::MergeMessageList(session_, r.parsed, period.first, period.last, 0);
    if (session_.Cnt < 1) {
        shell_.MMessageBox(2, 0, QString::fromUtf16(reports::kReportError));
    } else {
        ui::ShellProgress publishing(shell_, QString::fromUtf16(kPublishing));
        const messaging::MessagePeriod p = Period();
        ShowReports(p.first, p.last);
    }
    emit reportShown();
}

void ReportsPage::SetCounter(int caption, const QString& captionText, const QString& value,
                             int tag) {
    counters_[caption]->setText(captionText);
    counters_[kValueOf[caption]]->setText(value);
    ui::SetTag(counters_[kValueOf[caption]], tag);
}

void ReportsPage::DrawSentCounters(const reports::Summary& s) {
    SetCounter(0, QString::fromUtf16(kSentCaptions[0]), QString::number(s.rows), s.rows);
    SetCounter(1, QString::fromUtf16(kSentCaptions[1]), QString::number(s.credits), s.credits);
    const int n[3] = {s.delivered, s.errors, s.Delivering()};
    for (int k = 0; k < 3; ++k)
        SetCounter(2 + k, QString::fromUtf16(kSentCaptions[2 + k]),
                   reports::CounterText(n[k], s.rows), n[k]);
}

int ReportsPage::ShowReports(TDateTime BeginDate, TDateTime EndDate) {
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

    sentSummary_ = report.summary;
    DrawSentCounters(sentSummary_);
    const reports::Summary& s = sentSummary_;
    charts_->SetSummary(Percent(s.delivered, s.rows), Percent(s.errors, s.rows),
                        Percent(s.Delivering(), s.rows), counters_[6]->text(), counters_[7]->text(),
                        counters_[8]->text());
    const bool any = s.rows > 0;
    charts_->ShowInfographics(any);
    chartsButton_->setEnabled(any);
    if (any) charts_->LoadDataForChart_2();
    statsPlaceholder_->setVisible(false);
    UpdateToolPanel();
    PageChanged(pages_->currentIndex());
    return s.credits;
}

void ReportsPage::UpdateToolPanel() {
    const int tab = pages_->currentIndex();
    const ui::ReportList* lv = tab == kScheduledTab ? scheduled_ : sent_;
    const bool rows = lv->Model().Count() > 0 || Search()->FilterOn();
    toolPanel_->setVisible(rows && tab != kChartsTab);
    printButton_->setEnabled((tab == kSentTab || tab == kScheduledTab) && lv->Model().Count() > 0 &&
                             session_.Status > 0);
    searchStack_->setCurrentWidget(tab == kScheduledTab ? scheduledSearch_ : sentSearch_);
}

void ReportsPage::PageChanged(int index) {
    if (index == kSentTab || index == kChartsTab) TabSheet5Show();
    if (index == kChartsTab) charts_->TabSheet15Show();
    if (index == kScheduledTab) TabSheet8Show();
}

void ReportsPage::TabSheet5Show() {
    fromServer_->setEnabled(VendorActive(session_));
    periodGroup_->setEnabled(true);
    deleteButton_->hide();
    // The counters from their tags: the sent page's captions come back after the scheduled
    // page used the same controls.
    const int rows = ui::Tag(counters_[5]);
    counters_[0]->setText(QString::fromUtf16(kSentCaptions[0]));
    counters_[1]->setText(QString::fromUtf16(kSentCaptions[1]));
    counters_[5]->setText(QString::number(rows));
    counters_[9]->setText(QString::number(ui::Tag(counters_[9])));
    for (int k = 2; k < 5; ++k) {
        QLabel* value = counters_[kValueOf[k]];
        counters_[k]->setText(QString::fromUtf16(kSentCaptions[k]));
        value->setText(reports::CounterText(ui::Tag(value), rows));
    }
    UpdateToolPanel();
    formButton_->setEnabled(true);
}

void ReportsPage::TabSheet8Show() {
    periodGroup_->setEnabled(false);
    deleteButton_->show();
    deleteButton_->setEnabled(false);
    ShowReportsForScheduledMessages();
}

// --- scheduled messages ---

int ReportsPage::ShowReportsForScheduledMessages() {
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
    if (!started) FillScheduled();
    return reports::BuildScheduledReport(session_).credits;
}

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
    if (pages_->currentIndex() == kScheduledTab) {
        // The sent report's figures stay in the tags for the sent page.
        SetCounter(0, QStringLiteral("Ожидают отправки :"), QString::number(report.waiting),
                   ui::Tag(counters_[5]));
        SetCounter(2, QStringLiteral("Отправлено :"), QString::number(report.sent),
                   ui::Tag(counters_[6]));
        for (int k : {1, 3, 4}) {
            counters_[k]->clear();
            counters_[kValueOf[k]]->clear();
        }
    }
    UpdateToolPanel();
    RzListView8Click();
}

void ReportsPage::RzListView8Click() {
    const ui::ListItem it = scheduled_->Selected();
    const TTmC* c = it.IsValid() ? it.Data().As<TTmC>() : nullptr;
    deleteButton_->setEnabled(c && c->Status == 1);
}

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

// --- list tools ---

void ReportsPage::RzListView5ColumnClick(ui::ReportList* list, int column) {
    const int count = list->Items().Count();
    if (column < 0 || column >= list->ColumnCount()) return;
    ui::ProgressPanel* panel = shell_.CreateProgressPanel(QString::fromUtf16(kSorting));
    const bool marked = list->ColumnCaption(column).contains(u'*');
    list->SetTag(marked ? (list->Tag() == 0 ? 1 : 0) : 0);  // 1: descending
    for (int c = 0; c < list->ColumnCount(); ++c)
        list->SetColumnCaption(c, reports::WithoutSortMark(list->ColumnCaption(c)));
    list->SetColumnCaption(column, reports::WithSortMark(list->ColumnCaption(column)));

    ui::ReportListModel& m = list->Model();
    QStringList keys;
    keys.reserve(count);
    for (int i = 0; i < count; ++i) {
        const ui::ReportListModel::Row& r = m.At(i);
        keys << (column == 0 ? r.caption : r.subItems.value(column - 1));
    }
    const std::vector<int> order = reports::SortOrder(keys, list->Tag() == 1);
    std::vector<ui::ReportListModel::Row> rows;
    rows.reserve(order.size());
    for (int i : order) rows.push_back(m.At(i));
    const int selected = list->ItemIndex();
    m.BeginUpdate();
    m.Clear();
    for (auto& r : rows) m.Append(std::move(r));
    m.EndUpdate();
    if (selected >= 0 && selected < count) list->SetItemIndex(selected);
    shell_.FreeProgressPanel(panel);
}

void ReportsPage::AfterFilter(ui::SearchBar* bar) {
    if (bar == sentSearch_ && bar->FilterOn()) {
        std::vector<QStringList> rows;
        const ui::ReportListModel& m = sent_->Model();
        rows.reserve(static_cast<std::size_t>(m.Count()));
        for (int i = 0; i < m.Count(); ++i) rows.push_back(m.At(i).subItems);
        sentSummary_ = reports::SummaryOfRows(rows);
        DrawSentCounters(sentSummary_);
    }
    UpdateToolPanel();
}

void ReportsPage::RzListView5DblClick(ui::ReportList* list) {
    if (!list->Selected().IsValid()) return;
    TVRItemForm form(list, shell_.Window());
    form.exec();
}

// --- commands ---

void ReportsPage::N26Click() {
    if (shell_.MMessageBox(1, 1, QString::fromUtf16(reports::kClearHistoryQuestion)) != 0) return;
    session_.SMessages.clear();
    ClearLists();
    shell_.MMessageBox(0, 0, QString::fromUtf16(reports::kHistoryCleared));
}

void ReportsPage::ShowForCentre() {
    const bool vendor = VendorActive(session_);
    if (!vendor && pages_->currentIndex() == kScheduledTab) pages_->setCurrentIndex(kSentTab);
    pages_->setTabVisible(kScheduledTab, vendor);
    pages_->setTabVisible(kEmailTab, false);
    fromServer_->setEnabled(vendor);
    counters_[1]->setVisible(vendor);
    counters_[kValueOf[1]]->setVisible(vendor);
    UpdateToolPanel();  // the spreadsheet button follows the account's status
}

void ReportsPage::CentreChanged() {
    ClearLists();
    sentSummary_ = {};
    DrawSentCounters(sentSummary_);
    charts_->ShowInfographics(false);
    chartsButton_->setEnabled(false);
    fromServer_->setChecked(VendorActive(session_));
    ShowForCentre();
    PageChanged(pages_->currentIndex());
}

void ReportsPage::ShowList(ui::ReportList* list, bool shown) {
    auto* page = qobject_cast<QStackedWidget*>(list->parentWidget());
    if (page) page->setCurrentIndex(shown ? 1 : 0);
}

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

namespace {

QList<int> ChosenRows(ui::ReportList* lv, bool selectedOnly) {
    if (selectedOnly) return lv->SelectedIndexes();
    QList<int> all;
    for (int i = 0; i < lv->Items().Count(); ++i) all << i;
    return all;
}

}  // namespace

void ReportsPage::N40Click(bool selectedOnly) {
    const QList<int> rows = ChosenRows(sent_, selectedOnly);
    if (rows.isEmpty()) return;
    if (shell_.MMessageBox(1, 1, reports::SendToRowsQuestion(rows.size(), selectedOnly)) != 0)
        return;
    QStringList phones;
    for (int i : rows) phones << sent_->Items()[i].SubItem(reports::kPhoneColumn);
    const reports::NewMailing made = reports::MailingForPhones(session_, phones, datetime::Now());
    if (made.book) emit shell_.Events().contactsChanged();
    emit shell_.Events().mailingsChanged();
    emit shell_.Events().selectMailing(made.mailing);
    shell_.OpenSection(ui::kMailings);
}

void ReportsPage::N42Click(bool selectedOnly) {
    const QList<int> chosen = ChosenRows(sent_, selectedOnly);
    if (chosen.isEmpty() || Busy()) return;
    if (shell_.MMessageBox(1, 1, reports::ResendToRowsQuestion(chosen.size(), selectedOnly)) != 0)
        return;
    if (service::GuardOf(session_).Busy()) return;
    std::vector<reports::ResendRow> rows;
    for (int i : chosen) {
        const ui::ListItem it = sent_->Items()[i];
        rows.push_back(
            {it.SubItem(reports::kPhoneColumn), it.SubItem(2), it.SubItem(reports::kTextColumn)});
    }
    reports::ResendPlan plan = reports::PlanResend(session_, rows, datetime::Now());
    for (messaging::SendJob& job : plan.jobs) {
        job.post = Transport();
        job.serviceBase = ServiceBase();
        job.gateway = gateways::ActiveSendHook(session_);
    }
    const bool newBook = plan.book != nullptr;
    const int count = static_cast<int>(plan.jobs.size());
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
    if (ui::ProgressPanel* panel = started ? resend_.Panel() : nullptr) {
        QProgressBar* bar = panel->ProgressBar();
        bar->setTextVisible(false);
        bar->setRange(0, std::max(count, 1));
        bar->setValue(0);
        bar->show();
    }
}

void ReportsPage::ResendDone(const std::vector<messaging::SendOutcome>&) {
    shell_.RefreshBalance();
    shell_.MMessageBox(0, 2, QString::fromUtf16(reports::kResendDone));
    // Once this operation has ended and given the guard back.
    QTimer::singleShot(0, this, [this] { RzButton5Click(); });
}

void ReportsPage::OpenTodayReport() {
    shell_.OpenSection(ui::kReports);
    pages_->setCurrentIndex(kSentTab);
    RadioButtonClick(reports::kToday);
    // Once the caller (the send's result box) has finished and given the send guard back.
    QTimer::singleShot(0, this, [this] { RzButton5Click(); });
}

void ReportsPage::PrintReport(reports::SheetReport kind) {
    const int tab = pages_->currentIndex();
    if (tab != kSentTab && tab != kScheduledTab) {
        // The infographics page has no list to print.
        shell_.MMessageBox(2, 0, reports::kSheetReportFailed);
        return;
    }
    if (Busy()) return;
    ui::ReportList* lv = tab == kScheduledTab ? scheduled_ : sent_;
    const ui::ReportListModel& m = lv->Model();
    if (m.Count() == 0) return;
    std::vector<reports::SheetRow> rows;
    rows.reserve(static_cast<std::size_t>(m.Count()));
    for (int i = 0; i < m.Count(); ++i) {
        const ui::ReportListModel::Row& r = m.At(i);
        reports::SheetRow row;
        row.date = r.caption;
        datetime::TextToDateTime(r.caption, &row.when);
        row.phone = r.subItems.value(reports::kPhoneColumn);
        row.status = r.subItems.value(reports::kStatusColumn);
        row.sign = r.subItems.value(2);
        row.sms = r.subItems.value(reports::kSmsColumn);
        row.text = r.subItems.value(reports::kTextColumn);
        rows.push_back(std::move(row));
    }
    struct Input {
        reports::SheetReport kind;
        std::vector<reports::SheetRow> rows;
        reports::NameOfPhone names;
        std::shared_ptr<PrintProgress> progress;
    };
    auto progress = std::make_shared<PrintProgress>();
    progress->stage = kind == reports::SheetReport::ByContacts ? 0 : 1;
    Input in{kind, std::move(rows), {}, progress};
    if (kind == reports::SheetReport::ByContacts)
        in.names = reports::ContactNames(session_, in.rows);
    ui::Watch watch;  // no outcome code
    watch.caption = progress->stage == 0 ? reports::kPreparingData : reports::kFormingReport;
    watch.panelAtOnce = true;
    watch.bar = static_cast<int>(in.rows.size());
    watch.ownerEnds = true;  // the panel shows the last rows written before it goes
    print_.Start(watch, std::move(in),
                 [](Input job) {
                     auto progress = job.progress;
                     return reports::MakeSheetReport(
                         job.kind, job.rows, job.names,
                         [progress](const QString& caption, int row) {
                             progress->stage = caption == reports::kPreparingData ? 0 : 1;
                             progress->row = row;
                         });
                 },
                 {.done =
                      [this, progress](reports::SheetReportResult result) {
                          PrintProgressTick(*progress);
                          print_.End();
                          PrintDone(result);
                      },
                  .tick = [this, progress](int) { PrintProgressTick(*progress); }});
}

void ReportsPage::PrintProgressTick(const PrintProgress& progress) {
    ui::ProgressPanel* panel = print_.Panel();
    if (!panel) return;
    const int row = progress.row;
    const QString caption = progress.stage == 0 ? reports::kPreparingData : reports::kFormingReport;
    panel->SetCaption(row == 0 ? caption : caption + QStringLiteral(": ") + QString::number(row));
    panel->ProgressBar()->setValue(std::min(row, panel->ProgressBar()->maximum()));
}

void ReportsPage::PrintDone(const reports::SheetReportResult& result) {
    if (!result.error.isEmpty())
        qWarning("vestrel: report workbook: %s", qUtf8Printable(result.error));
    if (!result.message.isEmpty())
        shell_.MMessageBox(result.message.startsWith(QStringLiteral("255=")) ? 2 : 0, 0,
                           result.message);
    emit reportShown();
}
