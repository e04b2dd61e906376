// Sending, delivery statuses, scheduled messages and message lists.
#include <QDateTime>
#include <QMap>
#include <QRegularExpression>
#include <QStringList>
#include <QTimeZone>

#include "sandbox/Vendor.h"
#include "sandbox/WireText.h"

namespace sandbox {
namespace {

// "/_F_/=a;b;~/_I_/=c;d;~" -> placeholder -> values in recipient order.
QMap<QString, QStringList> ParseInserts(const QString& text) {
    // Example: "/_F_/=a;b;~/_I_/=c;d;~" splits into "/_F_/=a;b;" and "/_I_/=c;d;", giving /_F_/ ->
    // [a, b] and /_I_/ -> [c, d]. A section with no name before "=" is skipped, and a repeated
    // name keeps only its last list.
    QMap<QString, QStringList> sections;
    for (const QString& section : text.split(QLatin1Char('~'), Qt::SkipEmptyParts)) {
        const qsizetype eq = section.indexOf(QLatin1Char('='));
        if (eq <= 0) continue;
        QStringList values = section.mid(eq + 1).split(QLatin1Char(';'));
        // Only the one empty item left by the trailing ";" is dropped, so "a;;" still gives [a,
        // ""].
        if (!values.isEmpty() && values.last().isEmpty()) values.removeLast();
        sections.insert(section.left(eq), values);
    }
    return sections;
}

// The text one recipient gets: "++" stands for "%" in the request; every placeholder takes
// that recipient's value (nothing when the list has none for him).
QString ResolveText(const QString& txt, const QMap<QString, QStringList>& inserts, int index) {
    QString text = txt;
    // "++" is turned into "%" before any values are inserted, so a "++" inside an inserted value
    // is kept as it is.
    text.replace(QStringLiteral("++"), QStringLiteral("%"));
    static const char* const kPlaceholders[] = {"/_FIO_/", "/_F_/", "/_I_/", "/_O_/", "/_D_/"};
    for (const char* ph : kPlaceholders) {
        const QString name = QLatin1String(ph);
        if (!text.contains(name)) continue;
        const QStringList values = inserts.value(name);
        // A recipient beyond the end of a placeholder's list gets an empty string in its place.
        // After trimming, a text made only of such placeholders is empty, and SendSms then marks
        // that recipient failed.
        text.replace(name, index < values.size() ? values.at(index) : QString());
    }
    return text.trimmed();
}

// [start 00:00, end + 1 day 00:00) in service time, as instants.
bool PeriodOf(const Params& p, qint64* from, qint64* to) {
    QDate start, end;
    if (!ParseServiceDate(p.value(QStringLiteral("date_start")), &start) ||
        !ParseServiceDate(p.value(QStringLiteral("date_end")), &end))
        return false;
    // The fixed offset makes service midnight 21:00 UTC of the day before. Because the end is the
    // next day's midnight, the whole end date falls inside the range.
    const QTimeZone zone{int(kServiceOffsetSeconds)};
    *from = QDateTime(start, QTime(0, 0), zone).toMSecsSinceEpoch();
    *to = QDateTime(end.addDays(1), QTime(0, 0), zone).toMSecsSinceEpoch();
    // An end date earlier than the start date is rejected. Equal dates are accepted and cover one
    // day.
    return *from < *to;
}

// One recipient of a message list: its text, the time it went in service time, the
// signature (or sender), the recipient and his status code.
QString RecipientRecord(const QString& text, qint64 sentAt, const QString& sign,
                        const QString& recipient, const QString& code) {
    // The text and the signature are escaped here, but the recipient and the code go into the
    // record unchanged, so callers must escape the recipient themselves.
    const QString ds = ServiceTime(sentAt).toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    return QStringLiteral("txt=%1~ds=%2~sg=%3~p=%4~s=%5")
        .arg(ListValue(text), Blanks(ds), ListValue(sign), recipient, code);
}

}  // namespace

// Every key must be present, even date_send for an immediate send. status "0" sends now and "1"
// schedules; smscnt must be a non-negative integer, but its value is not used here.
QString Vendor::SendSms(const Params& p) {
    if (!HasAll(p, {"hid", "date_send", "status", "sign", "smscnt", "to", "txt"}))
        return kFailureAnswer;
    const QString login = Authenticate(p);
    if (login.isEmpty()) return kFailureAnswer;
    const QString status = p.value(QStringLiteral("status")).trimmed();
    if (status != QLatin1String("0") && status != QLatin1String("1")) return kFailureAnswer;
    const bool scheduled = status == QLatin1String("1");
    bool numeric = false;
    if (p.value(QStringLiteral("smscnt")).trimmed().toInt(&numeric) < 0 || !numeric)
        return kFailureAnswer;
    // An immediate send is stamped with the current time; only a scheduled one reads date_send.
    qint64 dueAt = Now();
    if (scheduled && !ParseServiceDateTime(p.value(QStringLiteral("date_send")), &dueAt))
        return kFailureAnswer;
    const QStringList phones = ListItems(p.value(QStringLiteral("to")));
    const QString txt = p.value(QStringLiteral("txt")).trimmed();
    if (phones.isEmpty() || txt.isEmpty()) return kFailureAnswer;
    const auto inserts = ParseInserts(p.value(QStringLiteral("txt_inserts")));
    QString sign = p.value(QStringLiteral("sign")).trimmed();
    // With no signature given, the account's first registered signature is used, or an empty one
    // if it has none.
    if (sign.isEmpty())
        sign = db_.Value("SELECT sign FROM signs WHERE login = ? ORDER BY rowid LIMIT 1", {login})
                   .toString();

    QString answer;
    // The balance is read once and reduced locally, so each recipient is checked against what is
    // left after the earlier ones. Example: with balance 3 and two 2-segment texts, the first is
    // stored (leaving 1) and the second gets kFailureAnswer as its value. If the lambda returns
    // false, the caller answers kFailureAnswer however far the answer had grown.
    const bool stored = InTransaction(db_, [&] {
        qint64 balance =
            db_.Value("SELECT balance FROM accounts WHERE login = ?", {login}).toLongLong();
        for (int i = 0; i < phones.size(); ++i) {
            const QString phone = CleanPhone(phones.at(i));
            const QString text = ResolveText(txt, inserts, i);
            const int segments = SegmentCount(text);
            QString value = kFailureAnswer;
            // An invalid phone, an empty resolved text or too small a balance costs nothing; the
            // recipient simply gets the failure value.
            if (!phone.isEmpty() && !text.isEmpty() && balance >= segments) {
                const bool ok =
                    scheduled ? db_.Exec(
                                    "INSERT INTO scheduled(login, phone, text, sign, segments,"
                                    " due_at) VALUES (?,?,?,?,?,?)",
                                    {login, phone, text, sign, segments, dueAt})
                              : db_.Exec(
                                    "INSERT INTO messages(login, phone, text, sign, segments,"
                                    " sent_at, final_code) VALUES (?,?,?,?,?,?,?)",
                                    {login, phone, text, sign, segments, dueAt,
                                     QString(FinalCodeFor(phone))});
                // A single failed insert fails the whole request, not just this recipient.
                if (!ok) return false;
                balance -= segments;
                // Sent: the gateway character "1", then the message identifier.
                value = (scheduled ? QString() : QStringLiteral("1")) +
                        QString::number(db_.LastInsertId());
            }
            // The recipient is echoed as the client sent it, not in its cleaned form, so the
            // client can match the answer against its own list.
            answer += phones.at(i) + QLatin1Char('=') + value + QLatin1Char(';');
        }
        return db_.Exec("UPDATE accounts SET balance = ? WHERE login = ?", {balance, login});
    });
    return stored ? answer : kFailureAnswer;
}

// Shared by CheckStatuses and CheckScheduled. Non-numeric identifiers, and lookups that return an
// empty string (unknown identifier or another account's row), are left out. If nothing is left,
// the answer is kFailureAnswer. Each entry echoes the identifier's text as it was sent.
QString Vendor::AnswerPerMessageId(
    const Params& p, const std::function<QString(qint64 id, const QString& login)>& lookup) {
    if (!p.contains(QStringLiteral("msg_ids"))) return kFailureAnswer;
    const QString login = Authenticate(p);
    if (login.isEmpty()) return kFailureAnswer;
    QString answer;
    for (const QString& id : ListItems(p.value(QStringLiteral("msg_ids")))) {
        bool ok = false;
        const qint64 number = id.toLongLong(&ok);
        if (!ok) continue;
        const QString value = lookup(number, login);
        if (!value.isEmpty()) answer += id + QLatin1Char('=') + value + QLatin1Char(';');
    }
    return answer.isEmpty() ? kFailureAnswer : answer;
}

QString Vendor::CheckStatuses(const Params& p) {
    // The status is worked out at query time from the stored final code and the send time, so
    // repeated checks see the message move on as it ages.
    return AnswerPerMessageId(p, [this](qint64 id, const QString& login) {
        const auto rows = db_.Query(
            "SELECT final_code, sent_at FROM messages WHERE id = ? AND login = ?", {id, login});
        return rows.isEmpty() ? QString()
                              : CurrentStatus(rows[0][0].toString(), rows[0][1].toLongLong());
    });
}

QString Vendor::CheckScheduled(const Params& p) {
    // Only rows in state 1 answer, with their message_id. Waiting (0) and deleted (2) rows, and a
    // NULL message_id, give an empty value and are left out.
    return AnswerPerMessageId(p, [this](qint64 id, const QString& login) {
        const QVariant sent =
            db_.Value("SELECT message_id FROM scheduled WHERE id = ? AND login = ? AND state = 1",
                      {id, login});
        return sent.isNull() ? QString() : QString::number(sent.toLongLong());
    });
}

QString Vendor::DeleteScheduled(const Params& p) {
    if (!HasAll(p, {"hid", "schm_ids"})) return kFailureAnswer;
    const QString login = Authenticate(p);
    if (login.isEmpty()) return kFailureAnswer;
    const QStringList ids = ListItems(p.value(QStringLiteral("schm_ids")));
    if (ids.isEmpty()) return kFailureAnswer;
    // All or nothing: every identifier must be a message of this account still waiting.
    const bool deleted = InTransaction(db_, [&] {
        qint64 refund = 0;
        for (const QString& id : ids) {
            bool ok = false;
            const qint64 number = id.toLongLong(&ok);
            // One non-numeric identifier cancels the whole deletion.
            if (!ok) return false;
            const QVariant segments =
                db_.Value("SELECT segments FROM scheduled WHERE id = ? AND login = ? AND state = 0",
                          {number, login});
            // An unknown identifier, another account's row, or a row no longer in state 0 cancels
            // everything. So does a duplicate identifier, because its first pass has already set
            // the row to state 2.
            if (segments.isNull()) return false;
            if (!db_.Exec("UPDATE scheduled SET state = 2 WHERE id = ?", {number})) return false;
            // The refunds are summed and credited to the balance in one update after every row is
            // marked.
            refund += segments.toLongLong();
        }
        return db_.Exec("UPDATE accounts SET balance = balance + ? WHERE login = ?",
                        {refund, login});
    });
    return deleted ? QStringLiteral("1") : kFailureAnswer;
}

// Both SMS lists carry the statistics records: the program rebuilds its statistics from
// whichever list it loaded last.
QString Vendor::MessageList(const Params& p) {
    // There is no HasAll check here; missing or malformed dates make PeriodOf fail, and the answer
    // is kFailureAnswer.
    const QString login = Authenticate(p);
    qint64 from = 0, to = 0;
    if (login.isEmpty() || !PeriodOf(p, &from, &to)) return kFailureAnswer;
    const auto rows = db_.Query(
        "SELECT phone, text, sign, segments, sent_at, final_code FROM messages"
        " WHERE login = ? AND sent_at >= ? AND sent_at < ? ORDER BY sent_at, id",
        {login, from, to});
    QStringList records;
    struct Tally {
        qint64 count = 0;
        qint64 sms = 0;
    };
    // Keyed by operator and current status. QMap keeps its keys ordered, so the stat records come
    // after all recipient records, sorted by operator name and then by code.
    QMap<QPair<QString, QChar>, Tally> stats;
    for (const auto& r : rows) {
        const QString phone = r[0].toString();
        const QChar code = CurrentStatus(r[5].toString(), r[4].toLongLong());
        records << RecipientRecord(r[1].toString(), r[4].toLongLong(), r[2].toString(), phone,
                                   QString(code));
        Tally& t = stats[{OperatorOf(phone), code}];
        ++t.count;
        // count counts messages, while sms adds up their charged segments.
        t.sms += r[3].toLongLong();
    }
    for (auto it = stats.cbegin(); it != stats.cend(); ++it)
        records << QStringLiteral("stat=%1~st=%2~nst=%3~cnt=%4~cnt_sms=%5")
                       .arg(ListValue(it.key().first), ListValue(StatusName(it.key().second)),
                            QString(it.key().second), QString::number(it.value().count),
                            QString::number(it.value().sms));
    // With no messages in the period, the answer is just "1;".
    return QStringLiteral("1;") + records.join(QLatin1Char(';'));
}

QString Vendor::EmailList(const Params& p) {
    // The letters the sandbox's mail sink judged for the account (sandbox/SmtpSink.h): "1"
    // taken, "5" refused.
    const QString login = Authenticate(p);
    qint64 from = 0, to = 0;
    if (login.isEmpty() || !PeriodOf(p, &from, &to)) return kFailureAnswer;
    // Recipient records put the sender where SMS records put the signature. The address is escaped
    // here because RecipientRecord passes the recipient through unchanged.
    const auto rows = db_.Query(
        "SELECT address, sender, text, sent_at, code FROM emails"
        " WHERE login = ? AND sent_at >= ? AND sent_at < ? ORDER BY sent_at, id",
        {login, from, to});
    QStringList records;
    for (const auto& r : rows)
        records << RecipientRecord(r[2].toString(), r[3].toLongLong(), r[1].toString(),
                                   ListValue(r[0].toString()), r[4].toString());
    return QStringLiteral("1;") + records.join(QLatin1Char(';'));
}

QString Vendor::SendBatch(const Params& p) {
    // hid is not required here, unlike SendSms and DeleteScheduled.
    if (!HasAll(p, {"sign", "smscnt", "bmes"})) return kFailureAnswer;
    const QString login = Authenticate(p);
    if (login.isEmpty()) return kFailureAnswer;
    struct Pair {
        QString phone, text;
        int segments;
    };
    QVector<Pair> pairs;
    qint64 total = 0;
    // bmes holds "phone=text" items separated by "~", with blanks in the text written as "++".
    // Malformed items, invalid phones and empty texts are skipped without notice.
    for (const QString& item : p.value(QStringLiteral("bmes")).split(QLatin1Char('~'))) {
        const qsizetype eq = item.indexOf(QLatin1Char('='));
        if (eq <= 0) continue;
        const QString phone = CleanPhone(item.left(eq));
        const QString text = Unblank(item.mid(eq + 1)).trimmed();
        if (phone.isEmpty() || text.isEmpty()) continue;
        pairs.append({phone, text, SegmentCount(text)});
        total += pairs.last().segments;
    }
    // total is the segment sum of the accepted items only, and it is fixed before the transaction
    // starts.
    if (pairs.isEmpty()) return kFailureAnswer;
    const QString sign = p.value(QStringLiteral("sign")).trimmed();
    // Every message in the batch gets the same send time.
    const qint64 now = Now();
    const bool sent = InTransaction(db_, [&] {
        const qint64 balance =
            db_.Value("SELECT balance FROM accounts WHERE login = ?", {login}).toLongLong();
        // Unlike SendSms, a balance too small for the whole batch refuses all of it, and nothing
        // is charged.
        if (balance < total) return false;
        for (const Pair& pair : pairs)
            if (!db_.Exec("INSERT INTO messages(login, phone, text, sign, segments, sent_at,"
                          " final_code) VALUES (?,?,?,?,?,?,?)",
                          {login, pair.phone, pair.text, sign, pair.segments, now,
                           QString(FinalCodeFor(pair.phone))}))
                return false;
        return db_.Exec("UPDATE accounts SET balance = balance - ? WHERE login = ?",
                        {total, login});
    });
    // There are no per-message identifiers; success is just "1".
    return sent ? QStringLiteral("1") : kFailureAnswer;
}

}  // namespace sandbox
