#pragma once
// The two report workbooks printed from a report list: "Общий отчет" (one sheet row per list
// row) and "Отчет по контактам" (the rows grouped by phone under a bold header that names the
// contact and sums the group's SMS). Written as .xlsx through the workbook layer into the
// reports folder of the program folder, then opened with the desktop's spreadsheet application.
// QtCore only. ContactNames reads the session (main thread); the rest runs on any thread (the
// progress callback is called on the calling thread).
#include <QString>

#include <functional>
#include <vector>

#include "model/DateTime.h"

class TSession;

namespace reports {

inline const QString kSheetReportReady =
    QStringLiteral("0=Отчет успешно сформирован и готов к печати.");
inline const QString kSheetReportFailed =
    QStringLiteral("255=Извините, произошла ошибка при создании отчета");
// The finished workbook could not be handed to a spreadsheet application: the report is there
// all the same, at `path`.
QString SheetReportNotOpened(const QString& path);

// Captions of the progress panel.
inline const QString kPreparingData = QStringLiteral("Подготовка данных");
inline const QString kFormingReport = QStringLiteral("Формирование отчета");

// One row of a report list, as the list shows it.
struct SheetRow {
    QString date;        // the row's caption: the message's date and time as text
    TDateTime when = 0;  // the same moment as a value; orders one phone's rows
    QString phone;       // "+" and the phone
    QString status;      // the status word ("Доставлено", "Ошибка"...)
    QString sign;
    QString sms;  // the number of SMS
    QString text;
};

enum class SheetReport {
    General,     // "Общий отчет": A date, B phone, C status, D signature, E SMS, F text
    ByContacts,  // "Отчет по контактам": per phone a header, then A date, B status,
                 // C signature, D SMS, E text
};

// The row font colour ($00BBGGRR) of a status: red for "Ошибка", "Неизвестен", "Отклонено"
// and "Просрочено", green for "Доставлено", black otherwise.
int SheetRowColor(const QString& status);

// The order in which "Отчет по контактам" lists the rows: by the text of the phone, a space
// and the date text, then, among neighbours whose first 12 characters of that key agree, by
// the date-time value. Stable; positions into `rows`.
std::vector<int> ContactsOrder(const std::vector<SheetRow>& rows);

// The name shown in a group header for a phone as the list shows it ("" when unknown).
using NameOfPhone = std::function<QString(const QString& phone)>;
// Names from the session's address books for the phones of `rows`: the contact with that phone
// (as shown, else without its leading "+"), "LName FName MName" trimmed. Taken now, on the
// main thread, in one walk over the books; the function answers from that copy on any thread.
NameOfPhone ContactNames(const TSession& session, const std::vector<SheetRow>& rows);

// Called with the panel's caption (kPreparingData, kFormingReport) and the row index from 1
// after each row written (0 when the caption changes).
using SheetProgress = std::function<void(const QString& caption, int row)>;

// Writes the workbook of `rows` to `path` (streaming, so memory stays flat however many rows).
// False with the reason in *error when the file cannot be written.
bool WriteSheetReport(SheetReport kind, const std::vector<SheetRow>& rows, const QString& path,
                      const NameOfPhone& nameOf, const SheetProgress& progress, QString* error);

// The reports folder: the program folder's "Reports", created when missing.
QString ReportsFolder();

struct SheetReportResult {
    QString message;  // the message box text (kSheetReportReady or a failure text); empty
                      // when there were no rows and nothing was done
    QString path;     // the workbook written, when it was
    QString error;    // the reason of a failure, for the log
};

// The whole print command: writes the workbook into a new file of the reports folder
// ("Общий отчет 2026-12-13 10-15-00.xlsx"), opens it with the spreadsheet application
// ($VESTREL_NO_OPEN only logs the opening) and says what to show. No rows: nothing happens.
SheetReportResult MakeSheetReport(SheetReport kind, const std::vector<SheetRow>& rows,
                                  const NameOfPhone& nameOf, const SheetProgress& progress = {});

}  // namespace reports
