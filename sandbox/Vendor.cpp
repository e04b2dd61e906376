/*
 * Runs the SMS service emulation over SQLite: it opens and seeds the database, maps script names
 * to member handlers and applies the time-driven state changes. Open, Handle, PayInvoice and
 * Balance take mutex_. Handle and PayInvoice first run Advance, so scheduled messages, answered
 * signature tickets and aged invoices are caught up with the clock before the request is answered.
 * Now reads the time from clock_, which falls back to the system clock, so tests can drive every
 * delay. Pay turns an invoice into credited SMS and an act, and both Advance and PayInvoice call
 * it.
 */
#include "sandbox/Vendor.h"

#include <QDateTime>

#include "sandbox/WireText.h"

namespace sandbox {

// An empty clock is replaced by wall-clock milliseconds, so Now never calls an empty function.
Vendor::Vendor(VendorOptions options, Clock clock)
    : options_(std::move(options)), clock_(std::move(clock)) {
    if (!clock_) clock_ = [] { return QDateTime::currentMSecsSinceEpoch(); };
}

qint64 Vendor::Now() const { return clock_(); }

// The mutex is held for the whole open, so no request can run against a half-created schema.
bool Vendor::Open(const QString& path, QString* error) {
    std::lock_guard lock(mutex_);
    if (!db_.Open(path, error)) return false;
    CreateSchema();
    // Seeding happens only when the accounts table is empty, so reopening an existing file keeps
    // its data.
    if (db_.Value("SELECT COUNT(*) FROM accounts").toLongLong() == 0) SeedDemoData();
    // A second count catches a seed or schema that did not take effect; an empty accounts table
    // counts as failure.
    if (db_.Value("SELECT COUNT(*) FROM accounts").toLongLong() == 0) {
        if (error) *error = QStringLiteral("cannot create the service tables");
        return false;
    }
    return true;
}

// Every statement uses IF NOT EXISTS, so the schema is created on each Open without disturbing
// existing tables; Exec results are not checked here, and Open's account count catches a broken
// schema.
void Vendor::CreateSchema() {
    db_.Exec(
        "CREATE TABLE IF NOT EXISTS accounts(login TEXT PRIMARY KEY, password TEXT NOT NULL,"
        " status INTEGER NOT NULL DEFAULT 1, balance INTEGER NOT NULL DEFAULT 0,"
        " tarif TEXT NOT NULL DEFAULT '0.95', notice TEXT NOT NULL DEFAULT '',"
        " email TEXT NOT NULL DEFAULT '', client TEXT NOT NULL DEFAULT '',"
        " treaty TEXT NOT NULL DEFAULT '', dir TEXT NOT NULL DEFAULT '',"
        " inn TEXT NOT NULL DEFAULT '', ogrn TEXT NOT NULL DEFAULT '',"
        " a1 TEXT NOT NULL DEFAULT '', a2 TEXT NOT NULL DEFAULT '', ph TEXT NOT NULL DEFAULT '',"
        " backup TEXT NOT NULL DEFAULT '')");
    db_.Exec(
        "CREATE TABLE IF NOT EXISTS signs(login TEXT NOT NULL, sign TEXT NOT NULL,"
        " PRIMARY KEY(login, sign))");
    // final_code is the status the message settles on; CurrentStatus derives the status shown from
    // it and the message's age.
    db_.Exec(
        "CREATE TABLE IF NOT EXISTS messages(id INTEGER PRIMARY KEY AUTOINCREMENT,"
        " login TEXT NOT NULL, phone TEXT NOT NULL, text TEXT NOT NULL, sign TEXT NOT NULL,"
        " segments INTEGER NOT NULL, sent_at INTEGER NOT NULL, final_code TEXT NOT NULL)");
    db_.Exec("CREATE INDEX IF NOT EXISTS messages_by_time ON messages(login, sent_at)");
    db_.Exec(
        "CREATE TABLE IF NOT EXISTS scheduled(id INTEGER PRIMARY KEY AUTOINCREMENT,"
        " login TEXT NOT NULL, phone TEXT NOT NULL, text TEXT NOT NULL, sign TEXT NOT NULL,"
        " segments INTEGER NOT NULL, due_at INTEGER NOT NULL,"
        " state INTEGER NOT NULL DEFAULT 0, message_id INTEGER)");  // 0 due, 1 sent, 2 deleted
    // Matches Advance's query, which filters on state and due_at.
    db_.Exec("CREATE INDEX IF NOT EXISTS scheduled_by_due ON scheduled(state, due_at)");
    // created is the ISO date shown to the program, and created_ms is the clock time that
    // automatic payment measures from; a row with created_ms 0, like the seeded invoice, is never
    // paid automatically.
    db_.Exec(
        "CREATE TABLE IF NOT EXISTS invoices(no INTEGER PRIMARY KEY AUTOINCREMENT,"
        " login TEXT NOT NULL, created TEXT NOT NULL, summ TEXT NOT NULL,"
        " status INTEGER NOT NULL, smscnt INTEGER NOT NULL, purpose TEXT NOT NULL,"
        " email TEXT NOT NULL DEFAULT '', created_ms INTEGER NOT NULL DEFAULT 0)");
    db_.Exec(
        "CREATE TABLE IF NOT EXISTS acts(no TEXT PRIMARY KEY, login TEXT NOT NULL,"
        " ms TEXT NOT NULL, sms_sent TEXT NOT NULL, date_start TEXT NOT NULL,"
        " date_end TEXT NOT NULL)");
    db_.Exec(
        "CREATE TABLE IF NOT EXISTS emails(id INTEGER PRIMARY KEY AUTOINCREMENT,"
        " login TEXT NOT NULL, address TEXT NOT NULL, sender TEXT NOT NULL, text TEXT NOT NULL,"
        " sent_at INTEGER NOT NULL, code TEXT NOT NULL)");
    db_.Exec(
        "CREATE TABLE IF NOT EXISTS tickets(id INTEGER PRIMARY KEY AUTOINCREMENT,"
        " login TEXT NOT NULL, created INTEGER NOT NULL, text_in TEXT NOT NULL,"
        " applied INTEGER NOT NULL DEFAULT 0)");
}

void Vendor::SeedDemoData() {
    // The date comes from ServiceTime applied to the injected clock, not from the system date.
    const QDate today = ServiceTime(Now()).date();
    InTransaction(db_, [&] {
        // Identifiers start high so that no answer value has "0" as its second character
        // (the program reads such a value as a failed recipient).
        db_.Exec("DELETE FROM sqlite_sequence");
        // Setting sqlite_sequence makes the next AUTOINCREMENT ids continue past these values,
        // e.g. the first message gets 1100001 and the first new invoice 101.
        db_.Exec(
            "INSERT INTO sqlite_sequence(name, seq) VALUES ('messages', 1100000),"
            " ('scheduled', 5100000), ('invoices', 100), ('tickets', 1000)");
        db_.Exec(
            "INSERT INTO accounts(login, password, status, balance, tarif, notice, email, client,"
            " treaty, dir, inn, ogrn, a1, a2, ph) VALUES (?,?,1,1000,'0.95',?,?,?,?,?,?,?,?,?,?)",
            {QStringLiteral("demo"), QStringLiteral("demo"),
             QStringLiteral("Демо-режим — сообщения не уходят абонентам, статусы доставки "
                            "моделируются"),
             QStringLiteral("demo@example.ru"), QStringLiteral("ООО «Ромашка»"),
             QStringLiteral("Д-2024/001"), QStringLiteral("Иванов Иван Иванович"),
             QStringLiteral("7701234567"), QStringLiteral("1027700132195"),
             QStringLiteral("125009, г. Москва, ул. Тверская, д. 1, офис 12"),
             QStringLiteral("125009, г. Москва, а/я 15"), QStringLiteral("+7 495 123-45-67")});
        db_.Exec("INSERT INTO signs(login, sign) VALUES ('demo', 'Demo'), ('demo', 'VESTREL')");
        // The program sends with this pair when the user has not entered a login yet.
        db_.Exec(
            "INSERT INTO accounts(login, password, status, balance, tarif)"
            " VALUES ('defualt', '907153', 1, 100, '0.95')");
        db_.Exec("INSERT INTO signs(login, sign) VALUES ('defualt', 'VESTREL')");
        const QDate lastMonth = today.addMonths(-1);
        const QDate monthStart(lastMonth.year(), lastMonth.month(), 1);
        // The day before the next month's first day, so the month's length and leap years come out
        // right.
        const QDate monthEnd = monthStart.addMonths(1).addDays(-1);
        // Invoice 100 is inserted already paid (status 1), and with its act, so no automatic
        // payment touches it.
        db_.Exec(
            "INSERT INTO invoices(no, login, created, summ, status, smscnt, purpose, email)"
            " VALUES (100, 'demo', ?, '950.00', 1, 1000, ?, 'demo@example.ru')",
            {monthStart.toString(Qt::ISODate),
             QStringLiteral("Оплата услуг SMS-рассылки (1000 СМС)")});
        db_.Exec(
            "INSERT INTO acts(no, login, ms, sms_sent, date_start, date_end)"
            " VALUES ('100', 'demo', '950.00', '1000', ?, ?)",
            {monthStart.toString(Qt::ISODate), monthEnd.toString(Qt::ISODate)});
        return true;
    });
}

const QHash<QString, Vendor::Handler>& Vendor::Scripts() {
    // Built once on first use and only read afterwards, so Handle can look scripts up before
    // taking the lock.
    static const QHash<QString, Handler> scripts = {
        {QStringLiteral("vestrel_send_sms_1.07.8.php"), &Vendor::SendSms},
        {QStringLiteral("vestrel_chk_msg_statuses_1075.php"), &Vendor::CheckStatuses},
        {QStringLiteral("vestrel_chk_sch_msg_statuses.php"), &Vendor::CheckScheduled},
        {QStringLiteral("vestrel_del_schm.php"), &Vendor::DeleteScheduled},
        {QStringLiteral("vestrel_get_msg_srv.php"), &Vendor::MessageList},
        {QStringLiteral("vestrel_send_bsms.php"), &Vendor::SendBatch},
        {QStringLiteral("vestrel_get_msg_srv_1.php"), &Vendor::MessageList},
        {QStringLiteral("vestrel_get_eml_msg_srv.php"), &Vendor::EmailList},
        {QStringLiteral("vestrel_reg_1.07.7.php"), &Vendor::Register},
        {QStringLiteral("vestrel_chk_client.php"), &Vendor::CheckClient},
        {QStringLiteral("vestrel_add_new_lap.php"), &Vendor::ChangeCredentials},
        {QStringLiteral("vestrel_get_last_version.php"), &Vendor::LastVersion},
        {QStringLiteral("vestrel_chk_invoice_1.php"), &Vendor::CheckInvoices},
        {QStringLiteral("vestrel_send_invoice.php"), &Vendor::SendInvoice},
        {QStringLiteral("vestrel_del_invoice.php"), &Vendor::DeleteInvoice},
        {QStringLiteral("vestrel_send_ticket.php"), &Vendor::SendTicket},
        {QStringLiteral("vestrel_chk_ticket.php"), &Vendor::CheckTickets},
        {QStringLiteral("vestrel_del_sign.php"), &Vendor::DeleteSign},
        {QStringLiteral("vestrel_upload_data_1.08.php"), &Vendor::UploadBackup},
        {QStringLiteral("vestrel_download_data_1.08.php"), &Vendor::DownloadBackup},
    };
    return scripts;
}

std::optional<QString> Vendor::Handle(const QString& script, const Params& params) {
    const auto it = Scripts().constFind(script);
    // An unknown script returns nothing without taking the lock or running Advance.
    if (it == Scripts().constEnd()) return std::nullopt;
    std::lock_guard lock(mutex_);
    // Advance runs before every handled request, so each answer reflects the current time.
    Advance();
    // Calls the member-function pointer on this object while the lock is still held.
    return (this->*it.value())(params);
}

qint64 Vendor::Balance(const QString& login) {
    std::lock_guard lock(mutex_);
    const QVariant v = db_.Value("SELECT balance FROM accounts WHERE login = ?", {login});
    // NULL means no row, since balance is NOT NULL; so -1 only ever stands for a missing account.
    return v.isNull() ? -1 : v.toLongLong();
}

QString Vendor::Authenticate(const Params& p) {
    // Both keys must be present; a missing one fails before any lookup.
    if (!p.contains(QStringLiteral("login")) || !p.contains(QStringLiteral("passwd"))) return {};
    const QString login = p.value(QStringLiteral("login"));
    const QVariant stored = db_.Value("SELECT password FROM accounts WHERE login = ?", {login});
    // Plain string comparison of passwords; an unknown login reads as NULL and fails.
    if (stored.isNull() || stored.toString() != p.value(QStringLiteral("passwd"))) return {};
    return login;
}

QChar Vendor::CurrentStatus(const QString& finalCode, qint64 sentAt) const {
    // An empty final code is treated as '1'; StatusAt combines it with the message's age and
    // finalAfterMs.
    return StatusAt(finalCode.isEmpty() ? QLatin1Char('1') : finalCode.at(0), Now() - sentAt,
                    options_.finalAfterMs);
}

void Vendor::Advance() {
    // Now is read once, so every step of one Advance uses the same instant.
    const qint64 now = Now();
    const auto due = db_.Query(
        "SELECT id, login, phone, text, sign, segments, due_at FROM scheduled"
        " WHERE state = 0 AND due_at <= ? ORDER BY due_at, id",
        {now});
    // Each due row goes through its own InTransaction call; a failed insert returns false before
    // the scheduled row is marked sent.
    for (const auto& row : due) {
        InTransaction(db_, [&] {
            const QString phone = row[2].toString();
            if (!db_.Exec(
                    "INSERT INTO messages(login, phone, text, sign, segments, sent_at,"
                    " final_code) VALUES (?,?,?,?,?,?,?)",
                    {row[1], phone, row[3], row[4], row[5], row[6], QString(FinalCodeFor(phone))}))
                return false;
            return db_.Exec("UPDATE scheduled SET state = 1, message_id = ? WHERE id = ?",
                            {db_.LastInsertId(), row[0]});
        });
    }
    // A signature request registers its signature once the ticket is answered.
    const auto answered =
        db_.Query("SELECT id, login, text_in FROM tickets WHERE applied = 0 AND created <= ?",
                  {now - options_.ticketAnswerAfterMs});
    // Every ticket old enough is marked applied once. Only a signature request with a registrable
    // sign adds it, and INSERT OR IGNORE leaves an existing pair alone.
    for (const auto& row : answered) {
        QString sign;
        if (IsSignatureRequest(row[2].toString(), &sign) && IsRegistrableSign(sign))
            db_.Exec("INSERT OR IGNORE INTO signs(login, sign) VALUES (?, ?)", {row[1], sign});
        db_.Exec("UPDATE tickets SET applied = 1 WHERE id = ?", {row[0]});
    }
    // Zero or less turns automatic payment off.
    if (options_.invoicePaidAfterMs <= 0) return;
    // Only ordered invoices (status 0) that have a creation time and are older than
    // invoicePaidAfterMs are paid.
    const auto payable = db_.Query(
        "SELECT no, login, summ, smscnt, created FROM invoices"
        " WHERE status = 0 AND created_ms > 0 AND created_ms <= ?",
        {now - options_.invoicePaidAfterMs});
    for (const auto& row : payable) Pay(row);
}

void Vendor::Pay(const QVector<QVariant>& row) {
    // The act runs from the invoice's creation date to today in service time.
    const QString today = ServiceTime(Now()).date().toString(Qt::ISODate);
    InTransaction(db_, [&] {
        // The && chain stops at the first failing statement and hands false to InTransaction.
        return db_.Exec("UPDATE invoices SET status = 1 WHERE no = ?", {row[0]}) &&
               db_.Exec("UPDATE accounts SET balance = balance + ? WHERE login = ?",
                        {row[3], row[1]}) &&
               db_.Exec(
                   "INSERT OR REPLACE INTO acts(no, login, ms, sms_sent, date_start,"
                   " date_end) VALUES (?,?,?,?,?,?)",
                   {QString::number(row[0].toLongLong()), row[1], row[2],
                    QString::number(row[3].toLongLong()), row[4], today});
    });
}

bool Vendor::PayInvoice(qint64 number) {
    std::lock_guard lock(mutex_);
    // Advance runs first, so payments already due happen before this one.
    Advance();
    // Only status 0 or 2 qualifies, so a paid (1) or recalled (3) invoice is not paid again;
    // unlike Advance, there is no age, created_ms or login test.
    const auto rows = db_.Query(
        "SELECT no, login, summ, smscnt, created FROM invoices WHERE no = ? AND status IN (0, 2)",
        {number});
    if (rows.isEmpty()) return false;
    Pay(rows.first());
    return true;
}

}  // namespace sandbox
