// Accounts, credentials, version check, invoices and acts, support tickets, signatures and
// contact backups.
#include <QDateTime>
#include <QRegularExpression>
#include <QStringList>

#include "sandbox/Vendor.h"
#include "sandbox/WireText.h"

namespace sandbox {
namespace {

// A login or password the account answers can carry: no blanks, no list separators.
bool IsPlainCredential(const QString& text) {
    // Compiled once. It rejects control characters, the space, and the characters ':', ';', '~',
    // '=' and both quote marks, so "new login" fails at its space.
    static const QRegularExpression bad(QStringLiteral("[\\x00-\\x20:;~=\"']"));
    // The text must also be 1 to 64 characters long.
    return !text.isEmpty() && text.size() <= 64 && !bad.match(text).hasMatch();
}

// Dotted version numbers compared part by part: -1, 0 or 1.
int CompareVersions(const QString& a, const QString& b) {
    const QStringList pa = a.split(QLatin1Char('.')), pb = b.split(QLatin1Char('.'));
    for (qsizetype i = 0; i < qMax(pa.size(), pb.size()); ++i) {
        const int x = i < pa.size() ? pa[i].toInt() : 0;
        const int y = i < pb.size() ? pb[i].toInt() : 0;
        if (x != y) return x < y ? -1 : 1;
    }
    return 0;
}

QString TicketAnswer(const QString& request) {
    QString sign;
    // Uses the same test as Advance, so the answer agrees with whether Advance registers the sign.
    if (IsSignatureRequest(request, &sign)) {
        if (IsRegistrableSign(sign))
            return QStringLiteral("Подпись «%1» зарегистрирована и доступна для отправки")
                .arg(sign);
        return QStringLiteral("Подпись «%1» отклонена — допускается до 11 латинских букв и цифр")
            .arg(sign);
    }
    return QStringLiteral(
        "Ваш запрос рассмотрен, подробный ответ отправлен на e-mail. "
        "Спасибо за обращение!");
}

}  // namespace

QString Vendor::Register(const Params& p) {
    // Fields are joined by ':'. Unknown credentials still get a KV1 record rather than the failure
    // answer; only missing parameters fail.
    if (!HasAll(p, {"hid", "login", "passwd", "ver"})) return kFailureAnswer;
    const QString login = Authenticate(p);
    QStringList f;
    f << QStringLiteral("KV1");
    // Echoes the login and password given, with 0 for status, balance and tariff, no signs, and
    // the error message in the notice field.
    if (login.isEmpty()) {
        // Unknown credentials: an account answer with status 0 and nothing on it.
        f << ListValue(p.value(QStringLiteral("login")))
          << ListValue(p.value(QStringLiteral("passwd"))) << QStringLiteral("0")
          << QStringLiteral("0") << QStringLiteral("0") << QString()
          << ListValue(QStringLiteral("Неверный логин или пароль")) << QString() << QString()
          << QString();
        return f.join(QLatin1Char(':'));
    }
    const auto rows = db_.Query(
        "SELECT password, status, balance, tarif, notice, email, client, treaty, dir, inn, ogrn,"
        " a1, a2, ph FROM accounts WHERE login = ?",
        {login});
    // Authenticate has just found this login under the same lock, so the query returns a row.
    const auto& a = rows.first();
    QStringList signs;
    // Signs come in insertion order (rowid), each passed through ListValue and joined by ';'.
    for (const auto& s :
         db_.Query("SELECT sign FROM signs WHERE login = ? ORDER BY rowid", {login}))
        signs << ListValue(s[0].toString());
    f << login << a[0].toString() << QString::number(a[1].toLongLong())
      << QString::number(a[2].toLongLong()) << a[3].toString() << signs.join(QLatin1Char(';'))
      << ListValue(a[4].toString()) << ListValue(a[5].toString()) << ListValue(a[6].toString())
      << ListValue(a[7].toString());
    // The requisites follow as name=value fields in this fixed order, taken from columns 8 to 13
    // of the query.
    const char* names[] = {"dir", "inn", "ogrn", "a1", "a2", "ph"};
    for (int i = 0; i < 6; ++i)
        f << QLatin1String(names[i]) + QLatin1Char('=') + ListValue(a[8 + i].toString());
    return f.join(QLatin1Char(':'));
}

QString Vendor::CheckClient(const Params& p) {
    return Authenticate(p).isEmpty() ? kFailureAnswer : QStringLiteral("1");
}

QString Vendor::ChangeCredentials(const Params& p) {
    if (!HasAll(p, {"hid", "nlogin", "npasswd"})) return kFailureAnswer;
    const QString login = Authenticate(p);
    // The new credentials are trimmed before they are checked and stored.
    const QString newLogin = p.value(QStringLiteral("nlogin")).trimmed();
    const QString newPassword = p.value(QStringLiteral("npasswd")).trimmed();
    if (login.isEmpty() || !IsPlainCredential(newLogin) || !IsPlainCredential(newPassword))
        return kFailureAnswer;
    // Keeping the same login is allowed, which changes only the password.
    if (newLogin != login &&
        !db_.Value("SELECT 1 FROM accounts WHERE login = ?", {newLogin}).isNull())
        return kFailureAnswer;  // taken by another account
    // The account row and the rows of the six tables listed are renamed inside one InTransaction
    // call; the first failing statement returns false.
    const bool changed = InTransaction(db_, [&] {
        if (!db_.Exec("UPDATE accounts SET login = ?, password = ? WHERE login = ?",
                      {newLogin, newPassword, login}))
            return false;
        for (const char* sql : {"UPDATE signs SET login = ? WHERE login = ?",
                                "UPDATE messages SET login = ? WHERE login = ?",
                                "UPDATE scheduled SET login = ? WHERE login = ?",
                                "UPDATE invoices SET login = ? WHERE login = ?",
                                "UPDATE acts SET login = ? WHERE login = ?",
                                "UPDATE tickets SET login = ? WHERE login = ?"})
            if (!db_.Exec(sql, {newLogin, login})) return false;
        return true;
    });
    return changed ? QStringLiteral("1") : kFailureAnswer;
}

QString Vendor::LastVersion(const Params& p) {
    if (!p.contains(QStringLiteral("ver"))) return kFailureAnswer;
    const QString ver = p.value(QStringLiteral("ver")).trimmed();
    // The latest version is offered only when the caller's is older; an equal or newer version
    // gets "KV1:0". No sign-in is needed.
    if (CompareVersions(ver, options_.latestVersion) < 0)
        return QStringLiteral("KV1:") + options_.latestVersion;
    return QStringLiteral("KV1:0");
}

QString Vendor::CheckInvoices(const Params& p) {
    if (!HasAll(p, {"hid", "invoices"})) return kFailureAnswer;
    const QString login = Authenticate(p);
    if (login.isEmpty()) return kFailureAnswer;
    QStringList items;
    // Invoices come first, highest number first, each as no~created~summ~status~purpose~smscnt;
    // the "invoices" parameter must be present, but its value is not used.
    for (const auto& r : db_.Query("SELECT no, created, summ, status, purpose, smscnt"
                                   " FROM invoices WHERE login = ? ORDER BY no DESC",
                                   {login}))
        items << QStringList{QString::number(r[0].toLongLong()),
                             r[1].toString(),
                             r[2].toString(),
                             QString::number(r[3].toLongLong()),
                             ListValue(r[4].toString()),
                             QString::number(r[5].toLongLong())}
                     .join(QLatin1Char('~'));
    // Acts follow, each starting with a "!act" item, latest end date first.
    for (const auto& r : db_.Query("SELECT no, ms, sms_sent, date_start, date_end FROM acts"
                                   " WHERE login = ? ORDER BY date_end DESC, no DESC",
                                   {login}))
        items << QStringList{QStringLiteral("!act"), ListValue(r[0].toString()),
                             r[1].toString(),        r[2].toString(),
                             r[3].toString(),        r[4].toString()}
                     .join(QLatin1Char('~'));
    items << QStringLiteral("end");  // the program never reads the last item
    return items.join(QLatin1Char(';'));
}

QString Vendor::SendInvoice(const Params& p) {
    if (!HasAll(p, {"hid", "summ", "smscnt", "email"})) return kFailureAnswer;
    const QString login = Authenticate(p);
    if (login.isEmpty()) return kFailureAnswer;
    bool sumOk = false, countOk = false;
    const double sum = p.value(QStringLiteral("summ")).trimmed().toDouble(&sumOk);
    const qint64 count = p.value(QStringLiteral("smscnt")).trimmed().toLongLong(&countOk);
    // Both must parse and be positive; the sum is stored with two decimals, so "950" becomes
    // "950.00".
    if (!sumOk || !countOk || sum <= 0 || count <= 0) return kFailureAnswer;
    // created is the service-time date, while created_ms (Now below) is what Advance's automatic
    // payment measures from.
    const QString created = ServiceTime(Now()).date().toString(Qt::ISODate);
    if (!db_.Exec("INSERT INTO invoices(login, created, summ, status, smscnt, purpose, email,"
                  " created_ms) VALUES (?,?,?,0,?,?,?,?)",
                  {login, created, QString::number(sum, 'f', 2), count,
                   QStringLiteral("Оплата услуг SMS-рассылки (%1 СМС)").arg(count),
                   p.value(QStringLiteral("email")).trimmed(), Now()}))
        return kFailureAnswer;
    // The answer is the new invoice's number.
    return QString::number(db_.LastInsertId());
}

QString Vendor::DeleteInvoice(const Params& p) {
    if (!HasAll(p, {"hid", "num", "email"})) return kFailureAnswer;
    const QString login = Authenticate(p);
    bool ok = false;
    const qint64 number = p.value(QStringLiteral("num")).trimmed().toLongLong(&ok);
    if (login.isEmpty() || !ok) return kFailureAnswer;
    // Only an invoice not yet paid (awaiting payment or just ordered) can be recalled.
    db_.Exec("UPDATE invoices SET status = 3 WHERE no = ? AND login = ? AND status IN (0, 2)",
             {number, login});
    // Changes() must be 1, so an unknown number, another account's invoice or one already paid or
    // recalled gets the failure answer.
    return db_.Changes() == 1 ? QString::number(number) : kFailureAnswer;
}

QString Vendor::SendTicket(const Params& p) {
    if (!HasAll(p, {"hid", "txt"})) return kFailureAnswer;
    const QString login = Authenticate(p);
    const QString text = p.value(QStringLiteral("txt")).trimmed();
    // Text that is empty after trimming is refused.
    if (login.isEmpty() || text.isEmpty()) return kFailureAnswer;
    // created is in clock milliseconds, the base for the stages in CheckTickets and for Advance
    // applying the ticket.
    if (!db_.Exec("INSERT INTO tickets(login, created, text_in) VALUES (?,?,?)",
                  {login, Now(), text}))
        return kFailureAnswer;
    return QString::number(db_.LastInsertId());
}

QString Vendor::CheckTickets(const Params& p) {
    if (!HasAll(p, {"hid", "tickets"})) return kFailureAnswer;
    const QString login = Authenticate(p);
    if (login.isEmpty()) return kFailureAnswer;
    QString answer;
    // Ids that are not numbers and tickets of other accounts are skipped without a value.
    for (const QString& id : ListItems(p.value(QStringLiteral("tickets")))) {
        bool ok = false;
        const qint64 number = id.toLongLong(&ok);
        if (!ok) continue;
        const auto rows = db_.Query(
            "SELECT created, text_in FROM tickets WHERE id = ? AND login = ?", {number, login});
        if (rows.isEmpty()) continue;
        const qint64 age = Now() - rows[0][0].toLongLong();
        QString value;
        // The stage follows the ticket's age; with the default 120000 ms, under 60000 gives "0",
        // under 120000 gives "1", and older gives "2" followed by the answer text.
        if (age < options_.ticketAnswerAfterMs / 2)
            value = QStringLiteral("0");
        else if (age < options_.ticketAnswerAfterMs)
            value = QStringLiteral("1");
        else
            value = QStringLiteral("2") + ListValue(TicketAnswer(rows[0][1].toString()))
                                              .replace(QLatin1Char('%'), QStringLiteral("--"));
        answer += id + QLatin1Char('=') + value + QLatin1Char(';');
    }
    // The failure answer when no requested ticket matched.
    return answer.isEmpty() ? kFailureAnswer : answer;
}

QString Vendor::DeleteSign(const Params& p) {
    if (!HasAll(p, {"hid", "sign"})) return kFailureAnswer;
    const QString login = Authenticate(p);
    if (login.isEmpty()) return kFailureAnswer;
    // Only an exact match of the trimmed sign on this account is deleted; success needs exactly
    // one row removed.
    db_.Exec("DELETE FROM signs WHERE login = ? AND sign = ?",
             {login, p.value(QStringLiteral("sign")).trimmed()});
    return db_.Changes() == 1 ? QStringLiteral("1") : kFailureAnswer;
}

QString Vendor::UploadBackup(const Params& p) {
    // The backup is stored as received; only the presence of "b" is checked, so an empty value
    // clears the stored backup.
    if (!p.contains(QStringLiteral("b"))) return kFailureAnswer;
    const QString login = Authenticate(p);
    if (login.isEmpty()) return kFailureAnswer;
    return db_.Exec("UPDATE accounts SET backup = ? WHERE login = ?",
                    {p.value(QStringLiteral("b")), login})
               ? QStringLiteral("1")
               : kFailureAnswer;
}

QString Vendor::DownloadBackup(const Params& p) {
    // Needs only valid credentials; no other parameter is checked.
    const QString login = Authenticate(p);
    if (login.isEmpty()) return kFailureAnswer;
    // The reader splits at blanks, so blanks inside values travel as "++".
    return Blanks(db_.Value("SELECT backup FROM accounts WHERE login = ?", {login}).toString());
}

}  // namespace sandbox
