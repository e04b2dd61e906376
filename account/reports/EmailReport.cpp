/*
 * Builds report rows from the session's e-mail messages that fall within the period, with one row
 * per non-blank recipient. Each row shows the message's date, signature and text, and the
 * recipient's status word. Rows whose status code lies outside '1' to '4' get the other icon and
 * are counted as errors.
 */
#include "account/reports/EmailReport.h"

#include "messaging/DeliveryStatus.h"
#include "model/TSession.h"
#include "model/TextRules.h"

namespace reports {

EmailReport BuildEmailReport(const TSession& session, const messaging::MessagePeriod& period) {
    EmailReport out;
    for (const auto& p : session.SEmlMessages) {
        const TSMessage* r = p.get();
        if (!r || !period.Contains(r->Date)) continue;
        const QString date = datetime::DateTimeToText(r->Date);
        QString text = r->Text;
        // Each "++" in the stored text becomes "%", so "50++ off" is shown as "50% off".
        text.replace(QStringLiteral("++"), QStringLiteral("%"));
        // Contacts are read from last to first, so each message's rows come out in reverse contact
        // order.
        for (int i = r->Contacts.Count() - 1; i >= 0; --i) {
            const QString address = r->Contacts.Name(i);
            if (text::Trim(address).isEmpty()) continue;
            const QChar code = messaging::StatusCode(r->Contacts.ValueFromIndex(i), u'0');
            ReportRow row;
            row.date = date;
            row.phone = address;
            row.status = messaging::StatusWord(code);
            row.sign = r->Sign;
            row.sms = 1;
            row.text = text;
            // A code of '3' gives icon 1, while '0' or '5' gives icon 4 and adds one to errors.
            const bool error = code < u'1' || code > u'4';
            row.icon = error ? 4 : 1;
            if (error) ++out.errors;
            out.rows.push_back(std::move(row));
        }
    }
    return out;
}

}  // namespace reports
