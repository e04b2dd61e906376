#pragma once
// The reports section's content as values: the period of its radio buttons, the rows of the
// sent and scheduled lists built from the message records, the counters with their
// percentages, the order of a column sort and the summary of a filtered list. The page turns
// these values into rows and labels. Pure functions, except where the session is said to change.
#include <QString>
#include <QStringList>
#include <vector>

#include "messaging/MessagePeriod.h"
#include "model/DateTime.h"

class TSession;

namespace reports {

// The six period buttons, in the order of the group: "сегодня" (RadioButton1), "вчера"
// (RadioButton4), "неделя" (RadioButton2), "месяц" (RadioButton3), "3 мес." (RadioButton6),
// "6 мес." (RadioButton5).
enum PeriodButton { kToday, kYesterday, kWeek, kMonth, kThreeMonths, kSixMonths };

// "с" and "по" of a button, whole days counted back from `today` (its time is ignored).
messaging::MessagePeriod PeriodOf(PeriodButton button, TDateTime today);

// Counting classes of a recipient's value: an empty value counts as an error, a longer one as
// still delivering.
enum RowClass { kDelivered, kError, kDelivering };
RowClass ClassOf(const QString& value);
// The row icon of a class: 1 delivered, 4 error, 50 still delivering.
int IconOf(RowClass c);

// One row of a report list: "Дата" is the caption, the other columns are its sub-items in
// column order (Телефон, Статус, Подпись, СМС, Текст).
struct ReportRow {
    QString date;
    QString phone;  // "+" and the phone
    QString status;
    QString sign;
    int sms = 0;
    QString text;
    int icon = -1;
    // Sent list: the record's c1. Scheduled list: the recipient's scheduled identifier.
    QString data;
    // Scheduled list: the record's position in SMessages and its Status.
    int record = -1;
    int recordStatus = 0;

    QStringList SubItems() const;
};

// Sub-item positions of the report lists.
inline constexpr int kPhoneColumn = 0;
inline constexpr int kStatusColumn = 1;
inline constexpr int kSmsColumn = 3;
inline constexpr int kTextColumn = 4;

// The counters of the sent list. Credits: the SMS of every row in a fresh report, of the rows
// that are not errors in a filtered one.
struct Summary {
    int rows = 0;
    int delivered = 0;
    int errors = 0;
    int credits = 0;
    int Delivering() const { return rows - delivered - errors; }
};

struct SentReport {
    std::vector<ReportRow> rows;
    Summary summary;
};

// ShowReports' rows: every record of SMessages in the period, of the active centre and with
// Status 0, its recipients from the last line to the first. A line with a blank phone leaves
// its record (the session changes). Main thread.
SentReport BuildSentReport(TSession& session, const messaging::MessagePeriod& period);

// The text a recipient received: the record's text with his insert line applied when he has
// one, every "++" then made "%".
QString PersonalText(const QString& text, const QString& insertLine);

// "n (p%)" with p = n * 100 / total rounded half to even; "0 (0%)" when total is 0.
QString CounterText(int n, int total);

// The figures of a filtered sent list from its remaining rows: rows, rows whose status reads
// "Доставлено", rows whose status reads "Ошибка", and the SMS of the rows that are not errors.
Summary SummaryOfRows(const std::vector<QStringList>& subItems);

struct ScheduledReport {
    std::vector<ReportRow> rows;
    int waiting = 0;  // rows of records still scheduled (Status 1)
    int sent = 0;     // rows of records found sent (Status 2)
    int credits = 0;  // SMS of the rows whose value does not start with "0"
};

// ShowReportsForScheduledMessages' rows, after the check: every record of SMessages whose
// Status is not 0, from the last record to the first, one row per recipient line.
ScheduledReport BuildScheduledReport(const TSession& session);

// A column caption without the sort mark "*" (and the blank after it); with the mark: "* " in
// front.
QString WithoutSortMark(const QString& caption);
QString WithSortMark(const QString& caption);

// The row hint: "Сообщение: " + the text in double quotes + " " + the status.
QString RowHint(const QString& text, const QString& status);

// TVRItemForm's colour of a status word, as a TColor: red for "Ошибка", "Просрочено",
// "Отклонено", green $00008000 for "Доставлено", navy for "Доставляется", "Отправлено",
// "В очереди", "Ожидает", black otherwise.
int StatusColour(const QString& status);

// The questions and answers of the report-list commands and of clearing the history.
QString SendToRowsQuestion(int count, bool selectedOnly);    // N40Click
QString ResendToRowsQuestion(int count, bool selectedOnly);  // N42Click
inline constexpr const char16_t* kReportError =
    u"255=Извините, произошла ошибка при формировании отчета";
inline constexpr const char16_t* kClearHistoryQuestion =
    u"0=Вы действительно желаете очистить историю рассылок (удалить информацию об отправленных "
    u"сообщениях)?";
inline constexpr const char16_t* kHistoryCleared = u"0=Информация удалена";
inline constexpr const char16_t* kResendDone = u"$0=Отправка сообщений выполнена";
// What a report page shows until its list is first filled (the "c" of "cформировать" is the
// Latin letter, as the program has always written it).
inline constexpr const char16_t* kFormReportPlaceholder =
    u"Необходимо задать период и cформировать отчет";

}  // namespace reports
