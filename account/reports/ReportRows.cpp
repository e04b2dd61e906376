/*
 * Builds the reports section's values from the session's message records. PeriodOf turns a button
 * into a day range. BuildSentReport and BuildScheduledReport walk SMessages and emit one ReportRow
 * per recipient line: ClassOf and IconOf classify the line's value, and TextOf with PersonalText
 * supplies the text and its SMS count. SummaryOfRows recounts a filtered list from its sub-items
 * alone, and the remaining functions format counters, captions, hints, colours and questions.
 * BuildSentReport alone changes the session, by deleting recipient lines with a blank phone.
 */
#include "account/reports/ReportRows.h"

#include <algorithm>

#include "messaging/DeliveryStatus.h"
#include "messaging/Inserts.h"
#include "messaging/Segments.h"
#include "model/Numbers.h"
#include "model/TSession.h"
#include "model/TextRules.h"

namespace reports {

messaging::MessagePeriod PeriodOf(PeriodButton button, TDateTime today) {
    // Days back for "с" and "по".
    static constexpr int kBack[][2] = {{0, 0}, {1, 1}, {7, 0}, {30, 0}, {90, 0}, {180, 0}};
    // Converting through qint64 truncates the fractional part, so both ends of the period are
    // whole days.
    const TDateTime day = static_cast<TDateTime>(static_cast<qint64>(today));
    // The clamp keeps an out-of-range button inside kBack. Worked cases: kWeek (2) gives today-7
    // to today, and kYesterday gives today-1 to today-1.
    const int b = std::clamp(static_cast<int>(button), 0, 5);
    return {day - kBack[b][0], day - kBack[b][1]};
}

RowClass ClassOf(const QString& value) {
    // Codes 0, 5 and 6 count as errors and 1 as delivered; every other code, known or not, falls
    // through to kDelivering.
    const QChar code = messaging::StatusCode(value, u'0');
    if (code == u'0' || code == u'5' || code == u'6') return kError;
    if (code == u'1') return kDelivered;
    return kDelivering;
}

int IconOf(RowClass c) {
    switch (c) {
        case kDelivered:
            return 1;
        case kError:
            return 4;
        case kDelivering:
            return 50;
    }
    // Reached only for a value outside the enum.
    return 50;
}

QStringList ReportRow::SubItems() const {
    // The order must match the column constants: phone 0, status 1, sign 2, sms 3, text 4.
    // SummaryOfRows reads the status and SMS back by these positions.
    return {phone, status, sign, QString::number(sms), text};
}

QString PersonalText(const QString& text, const QString& insertLine) {
    QString t =
        insertLine.isEmpty() ? text : messaging::CreateMesWithInsertsByIns(text, insertLine);
    // The replacement runs after the inserts, so a "++" coming from an insert becomes "%" as well.
    t.replace(QStringLiteral("++"), QStringLiteral("%"));
    return t;
}

namespace {

// Without an active centre the result is 0, so only records whose SMSC is 0 enter the sent list.
int CentreOf(const TSession& session) { return session.ActiveSMSC ? session.ActiveSMSC->ID : 0; }

// The text and SMS count of recipient i of record r; the plain text is measured once per
// record.
struct TextOf {
    // A reference to the record, so a TextOf must not outlive the record it was built from.
    const TSMessage& r;
    QString plain;
    // -1 means not yet measured.
    int plainSms = -1;

    explicit TextOf(const TSMessage& record) : r(record) {}
    void At(int i, QString* text, int* sms) {
        // A recipient beyond the end of TextInserts, or one with an empty insert, gets the shared
        // plain text.
        const QString ins = i < r.TextInserts.Count() ? r.TextInserts[i] : QString();
        if (ins.isEmpty()) {
            // The plain text and its SMS count are computed on first use and then reused for every
            // recipient without an insert.
            if (plainSms < 0) {
                plain = PersonalText(r.Text, {});
                plainSms = messaging::CalculateMesLength2(plain);
            }
            *text = plain;
            *sms = plainSms;
            return;
        }
        *text = PersonalText(r.Text, ins);
        *sms = messaging::CalculateMesLength2(*text);
    }
};

}  // namespace

SentReport BuildSentReport(TSession& session, const messaging::MessagePeriod& period) {
    SentReport out;
    const int centre = CentreOf(session);
    for (const auto& p : session.SMessages) {
        TSMessage* r = p.get();
        // Only records in the period, of the active centre and with Status 0 qualify; records with
        // another Status belong to the scheduled list.
        if (!r || r->Status != 0 || r->SMSC != centre || !period.Contains(r->Date)) continue;
        const QString date = datetime::DateTimeToText(r->Date);
        TextOf texts(*r);
        // Going from the last line to the first means Delete(i) only shifts lines that have
        // already been visited.
        for (int i = r->Contacts.Count() - 1; i >= 0; --i) {
            const QString phone = r->Contacts.Name(i);
            if (text::Trim(phone).isEmpty()) {
                r->Contacts.Delete(i);
                continue;
            }
            const QString value = r->Contacts.ValueFromIndex(i);
            ReportRow row;
            row.date = date;
            row.phone = u'+' + phone;
            row.status = messaging::StatusWordOf(value);
            row.sign = r->Sign;
            texts.At(i, &row.text, &row.sms);
            const RowClass c = ClassOf(value);
            row.icon = IconOf(c);
            row.data = r->c1;
            ++out.summary.rows;
            // Credits add up the SMS of every row, errors included; SummaryOfRows leaves errors
            // out.
            out.summary.credits += row.sms;
            if (c == kDelivered) ++out.summary.delivered;
            if (c == kError) ++out.summary.errors;
            out.rows.push_back(std::move(row));
        }
    }
    return out;
}

QString CounterText(int n, int total) {
    if (total == 0) return QStringLiteral("0 (0%)");
    // Worked cases: n 1 of 8 gives 12.5, which rounds to 12; n 3 of 8 gives 37.5, which rounds to
    // 38.
    const auto p = numbers::RoundHalfEven(static_cast<double>(n) * 100.0 / total);
    return QStringLiteral("%1 (%2%)").arg(n).arg(p);
}

Summary SummaryOfRows(const std::vector<QStringList>& subItems) {
    Summary s;
    // Only the sub-item strings are available here, so rows are classified by comparing their
    // status word.
    const QString delivered = messaging::StatusWord(u'1');
    const QString error = messaging::StatusWord(u'0');
    for (const QStringList& row : subItems) {
        ++s.rows;
        const QString status = row.value(kStatusColumn);
        if (status == delivered) ++s.delivered;
        // An error row is counted but adds no credits. A missing or non-numeric SMS cell adds 0
        // through toInt.
        if (status == error) {
            ++s.errors;
            continue;
        }
        s.credits += row.value(kSmsColumn).toInt();
    }
    return s;
}

ScheduledReport BuildScheduledReport(const TSession& session) {
    ScheduledReport out;
    const auto& list = session.SMessages;
    // Records are walked from last to first, and k, stored in row.record, is the record's index in
    // SMessages.
    for (int k = static_cast<int>(list.size()) - 1; k >= 0; --k) {
        const TSMessage* r = list[static_cast<std::size_t>(k)].get();
        if (!r || r->Status == 0) continue;
        const QString date = datetime::DateTimeToText(r->Date);
        TextOf texts(*r);
        for (int i = 0; i < r->Contacts.Count(); ++i) {
            const QString value = r->Contacts.ValueFromIndex(i);
            ReportRow row;
            row.date = date;
            row.phone = u'+' + r->Contacts.Name(i);
            // Status 2 reads "Отправлено"; any other non-zero Status reads "Ожидает".
            row.status = r->Status == 2 ? QStringLiteral("Отправлено") : QStringLiteral("Ожидает");
            row.sign = r->Sign;
            texts.At(i, &row.text, &row.sms);
            // A value starting with "0" adds its row's SMS neither to the waiting nor to the sent
            // credits.
            if (!value.startsWith(u'0')) out.credits += row.sms;
            // Only Status 1 counts as waiting, with icon 50; every other non-zero Status counts as
            // sent, with icon 1.
            if (r->Status == 1) {
                row.icon = 50;
                ++out.waiting;
            } else {
                row.icon = 1;
                ++out.sent;
            }
            row.data = value;
            row.record = k;
            row.recordStatus = r->Status;
            out.rows.push_back(std::move(row));
        }
    }
    return out;
}

QString WithoutSortMark(const QString& caption) {
    QString c = caption;
    // Example: "* Телефон" becomes "Телефон". Any asterisk left elsewhere in the caption is
    // removed as well.
    if (c.startsWith(QStringLiteral("* "))) c.remove(0, 2);
    c.remove(u'*');
    return c;
}

QString WithSortMark(const QString& caption) {
    // Stripping first keeps the mark from doubling when a caption already has it.
    return QStringLiteral("* ") + WithoutSortMark(caption);
}

QString RowHint(const QString& text, const QString& status) {
    return QStringLiteral("Сообщение: \"") + text + QStringLiteral("\" ") + status;
}

int StatusColour(const QString& status) {
    static const QStringList red = {QStringLiteral("Ошибка"), QStringLiteral("Просрочено"),
                                    QStringLiteral("Отклонено")};
    static const QStringList navy = {QStringLiteral("Доставляется"), QStringLiteral("Отправлено"),
                                     QStringLiteral("В очереди"), QStringLiteral("Ожидает")};
    // The values are $00BBGGRR: 0xFF is red, 0x8000 green and 0x800000 navy. Any other word gives
    // 0, which is black.
    if (red.contains(status)) return 0x000000FF;
    if (status == QStringLiteral("Доставлено")) return 0x00008000;
    if (navy.contains(status)) return 0x00800000;
    return 0;
}

namespace {
QString Addressees(int count, bool selectedOnly) {
    // Example: Addressees(3, true) gives "выбранным 3 адресатам?".
    return (selectedOnly ? QStringLiteral("выбранным ") : QString()) + QString::number(count) +
           QStringLiteral(" адресатам?");
}
}  // namespace

QString SendToRowsQuestion(int count, bool selectedOnly) {
    return QStringLiteral("0=Отправить сообщение ") + Addressees(count, selectedOnly);
}

QString ResendToRowsQuestion(int count, bool selectedOnly) {
    return QStringLiteral("0=Повторить отправку сообщений ") + Addressees(count, selectedOnly);
}

}  // namespace reports
