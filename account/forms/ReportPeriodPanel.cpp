/*
 * Builds and drives the left column of the reports section: a period group and a statistics group.
 * The period group holds two date pickers, filled either by one of six period buttons or by hand,
 * and the statistics group holds ten labels that show the counters of whichever list the page
 * shows. The buttons are not auto-exclusive, so RadioButtonClick checks one and clears the rest,
 * while a user edit of either picker clears them all; settingDates_ keeps programmatic picker
 * updates from counting as user edits. Labels are addressed by index, captions 0..4 and values
 * 5..9, paired through kValueOf, and each value label's tag keeps the sent report's raw figure so
 * RestoreSentCounters can redraw the sent page after other lists reused the labels.
 */
#include "account/forms/ReportPeriodPanel.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>

#include "ui/Tag.h"

using reports::PeriodButton;

namespace {

// Captions of the counters: 0 first counter, 1 credits, 2..4 second to fourth counters.
const char16_t* const kSentCaptions[5] = {u"Отправлено :", u"Потрачено СМС кредитов :",
                                          u"Доставлено :", u"Ошибок :", u"Доставляется :"};
// The value control of each caption: 5 first counter, 9 credits, 6..8 second to fourth.
constexpr int kValueOf[5] = {5, 9, 6, 7, 8};

// Builds a TDateTime from the year, month and day alone, so Period() yields whole dates whatever
// the picker held.
TDateTime FromQDate(const QDate& d) { return datetime::EncodeDate(d.year(), d.month(), d.day()); }

// Splits the TDateTime into year, month and day for the picker; any time of day cannot be carried
// into the QDate.
QDate ToQDate(TDateTime t) {
    int y = 0, m = 0, d = 0;
    datetime::DecodeDate(t, &y, &m, &d);
    return QDate(y, m, d);
}

}  // namespace

// The order matters: both groups must exist before RadioButtonClick and DrawSentCounters run,
// since those touch radios_, the pickers and counters_.
ReportPeriodPanel::ReportPeriodPanel(QWidget* parent) : QWidget(parent) {
    // A fixed width keeps the column steady while the right-hand pages take the remaining space.
    setFixedWidth(320);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    BuildPeriodGroup();
    layout->addWidget(periodGroup_);
    // Stretch factor 1 lets the statistics group take all extra height below the fixed-size period
    // group.
    layout->addWidget(BuildStatistics(), 1);
    // Starts on today's period with the first button checked.
    RadioButtonClick(reports::kToday);
    // A default-constructed Summary fills the labels and seeds their tags, so RestoreSentCounters
    // has figures to read before any report is formed.
    DrawSentCounters({});
}

void ReportPeriodPanel::BuildPeriodGroup() {
    periodGroup_ = new QGroupBox(QStringLiteral(" Период: "), this);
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
        // Both pickers share this handler: a dateChanged raised outside SetPickers is a manual
        // edit and clears every period button.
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
    // Maps each PeriodButton to its object name and caption; list position is also grid position,
    // two per row from row 2 (today/yesterday, week/month, 3/6 months).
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
        // radios_ is indexed by the PeriodButton value, not list position, which is what
        // RadioButtonClick's i == button test relies on.
        radios_[r.button] = b;
        // Example: entry 4 ("3 мес.") goes to row 2 + 4/2 = 4, column 4%2 = 0.
        grid->addWidget(b, 2 + i / 2, i % 2);
        const PeriodButton button = r.button;
        connect(b, &QRadioButton::clicked, this, [this, button] { RadioButtonClick(button); });
    }
    fromServer_ = new QCheckBox(QStringLiteral("Запросить данные с сервера"), periodGroup_);
    fromServer_->setObjectName(QStringLiteral("RzCheckBox4"));
    // Checked from the start; ReportsPage later enables, disables and re-checks it per active
    // centre.
    fromServer_->setChecked(true);
    grid->addWidget(fromServer_, 5, 0, 1, 2);
    formButton_ = new QPushButton(QStringLiteral("Сформировать отчет по рассылкам"), periodGroup_);
    formButton_->setObjectName(QStringLiteral("RzButton5"));
    connect(formButton_, &QPushButton::clicked, this, &ReportPeriodPanel::formClicked);
    grid->addWidget(formButton_, 6, 0, 1, 2);
}

QWidget* ReportPeriodPanel::BuildStatistics() {
    auto* group = new QGroupBox(QStringLiteral(" Статистика : "), this);
    group->setObjectName(QStringLiteral("RzGroupBox17"));
    auto* layout = new QVBoxLayout(group);
    // Shown until HidePlaceholder is called after the first report is formed.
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
    // Ten unparented-in-layout labels named Counter0..Counter9; their index is the address used by
    // SetCounter and by ReportsPage::Counter.
    for (int i = 0; i < 10; ++i) {
        counters_[i] = new QLabel(box);
        counters_[i]->setObjectName(QStringLiteral("Counter%1").arg(i));
    }
    for (int i = 0; i < 5; ++i) {
        // Example: caption 1 (credits) lands on row kRowOf[1] = 4, the last counter row, with its
        // value label 9 beside it.
        grid->addWidget(counters_[i], kRowOf[i], 0);
        QLabel* value = counters_[kValueOf[i]];
        grid->addWidget(value, kRowOf[i], 1);
        counters_[i]->setBuddy(value);
        // Only value labels are bold; captions keep the default font.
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
    // Disabled until a sent report with at least one row enables it.
    chartsButton_->setEnabled(false);
    connect(chartsButton_, &QToolButton::clicked, this, &ReportPeriodPanel::chartsClicked);
    grid->addWidget(chartsButton_, 5, 1, Qt::AlignLeft);
    // Empty row 6 takes all stretch, pushing counters and the charts button to the top of the
    // scroll area.
    grid->setRowStretch(6, 1);
    scroll->setWidget(box);
    layout->addWidget(scroll, 1);
    return group;
}

void ReportPeriodPanel::SetPickers(const messaging::MessagePeriod& p) {
    // The flag brackets both setDate calls so the dateChanged handler does not clear the button
    // just checked.
    settingDates_ = true;
    picker1_->setDate(ToQDate(p.first));
    picker2_->setDate(ToQDate(p.last));
    settingDates_ = false;
}

messaging::MessagePeriod ReportPeriodPanel::Period() const {
    // Both ends come straight from the pickers as whole dates.
    return {FromQDate(picker1_->date()), FromQDate(picker2_->date())};
}

void ReportPeriodPanel::RadioButtonClick(PeriodButton button) {
    // Checks only the radio whose index equals button and clears the other five, then loads the
    // period PeriodOf computes for it with datetime::Date() as reference.
    for (int i = 0; i < 6; ++i) radios_[i]->setChecked(i == button);
    SetPickers(reports::PeriodOf(button, datetime::Date()));
}

void ReportPeriodPanel::DateTimePicker1Click() {
    // Leaves the pickers as the user set them; only the buttons change.
    for (QRadioButton* r : radios_) r->setChecked(false);
}

void ReportPeriodPanel::SetCounter(int caption, const QString& captionText, const QString& value,
                                   int tag) {
    // tag keeps the raw number behind the value, which may differ from the text shown (CounterText
    // output, or another list's figure).
    counters_[caption]->setText(captionText);
    counters_[kValueOf[caption]]->setText(value);
    ui::SetTag(counters_[kValueOf[caption]], tag);
}

void ReportPeriodPanel::DrawSentCounters(const reports::Summary& s) {
    // Rows and credits show as plain numbers and their tags hold the same numbers.
    SetCounter(0, QString::fromUtf16(kSentCaptions[0]), QString::number(s.rows), s.rows);
    SetCounter(1, QString::fromUtf16(kSentCaptions[1]), QString::number(s.credits), s.credits);
    // The three status counts are shown through CounterText against s.rows, while their tags keep
    // the bare counts so RestoreSentCounters can rebuild the same text.
    const int n[3] = {s.delivered, s.errors, s.Delivering()};
    for (int k = 0; k < 3; ++k)
        SetCounter(2 + k, QString::fromUtf16(kSentCaptions[2 + k]),
                   reports::CounterText(n[k], s.rows), n[k]);
}

void ReportPeriodPanel::RestoreSentCounters() {
    // The rows total is read first from label 5's tag because every status line is rebuilt against
    // it.
    const int rows = ui::Tag(counters_[5]);
    counters_[0]->setText(QString::fromUtf16(kSentCaptions[0]));
    counters_[1]->setText(QString::fromUtf16(kSentCaptions[1]));
    counters_[5]->setText(QString::number(rows));
    // Credits come back from label 9's tag as a plain number.
    counters_[9]->setText(QString::number(ui::Tag(counters_[9])));
    for (int k = 2; k < 5; ++k) {
        QLabel* value = counters_[kValueOf[k]];
        counters_[k]->setText(QString::fromUtf16(kSentCaptions[k]));
        value->setText(reports::CounterText(ui::Tag(value), rows));
    }
}

// Uses caption slots 0 and 2 only; the other three are cleared, and clear() leaves their tags
// untouched.
void ReportPeriodPanel::DrawScheduledCounters(int waiting, int sent) {
    // The sent report's figures stay in the tags for the sent page.
    SetCounter(0, QStringLiteral("Ожидают отправки :"), QString::number(waiting),
               ui::Tag(counters_[5]));
    SetCounter(2, QStringLiteral("Отправлено :"), QString::number(sent), ui::Tag(counters_[6]));
    for (int k : {1, 3, 4}) {
        counters_[k]->clear();
        counters_[kValueOf[k]]->clear();
    }
}

void ReportPeriodPanel::DrawEmailCounters(int rows, int errors) {
    // The letter count is shown twice: as sent and as credits, one credit per letter.
    SetCounter(0, QStringLiteral("Отправлено :"), QString::number(rows), ui::Tag(counters_[5]));
    SetCounter(1, QStringLiteral("Потрачено EML кредитов :"), QString::number(rows),
               ui::Tag(counters_[9]));
    SetCounter(2, QStringLiteral("Ошибок :"), QString::number(errors), ui::Tag(counters_[6]));
    for (int k : {3, 4}) {
        counters_[k]->clear();
        counters_[kValueOf[k]]->clear();
    }
}

void ReportPeriodPanel::ShowCredits(bool shown) {
    // Hides caption 1 and its value label 9 together so the row vanishes from the grid.
    counters_[1]->setVisible(shown);
    counters_[kValueOf[1]]->setVisible(shown);
}

void ReportPeriodPanel::HidePlaceholder() { statsPlaceholder_->setVisible(false); }
