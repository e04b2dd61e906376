#pragma once
// The vendor SMS service's behaviour, without HTTP: every script of
// "/program/vestrel/1.00/" as a function of its named parameters, over an SQLite database.
//
// Accounts hold a login, password, balance in SMS, tariff, signatures, requisites and a
// notice. Sends charge the balance per accepted recipient and SMS; delivery statuses move on
// with the clock (see WireText.h for the delivery model); scheduled messages go out when due;
// invoices, acts, support tickets (answered after a while), credential changes and contact
// backups are kept per account; an ordered invoice is paid by itself after a while. A fresh
// database holds the demo account "demo"/"demo" and the program's default account
// "defualt"/"907153".
//
// Thread-safe: every Handle() runs under one mutex.
#include <QHash>
#include <QString>

#include <functional>
#include <mutex>
#include <optional>

#include "sandbox/Database.h"
#include "sandbox/Params.h"

namespace sandbox {

// Milliseconds since the epoch (UTC). Tests inject a fake clock.
using Clock = std::function<qint64()>;

struct VendorOptions {
    qint64 finalAfterMs = 40000;          // a message reaches its final status after this
    qint64 ticketAnswerAfterMs = 120000;  // a support ticket is closed with an answer after this
    // An ordered invoice counts as paid after this (its SMS are credited and an act is
    // drawn up), so a demo shows the whole invoice cycle; 0 = never.
    qint64 invoicePaidAfterMs = 180000;
    QString latestVersion = QStringLiteral("1.07.7.3");  // offered by the version check
};

class Vendor {
public:
    explicit Vendor(VendorOptions options = {}, Clock clock = {});

    // Opens the database (":memory:" for a private one), creating the tables and, when it has
    // no account yet, the demo data. False with *error on failure.
    bool Open(const QString& path, QString* error = nullptr);

    // The answer of `script` (e.g. "vestrel_send_sms_1.07.8.php") to `params`; nothing for a
    // script the service does not have. Bad requests get the failure answer of their script.
    std::optional<QString> Handle(const QString& script, const Params& params);

    // The demo payment page: invoice `number`, awaiting payment or just ordered, is paid at
    // once (its SMS credited, its act drawn up). False when there is no such invoice.
    bool PayInvoice(qint64 number);

    // Balance of an account in SMS, or -1 when there is no such account (for tests and logs).
    qint64 Balance(const QString& login);

    // The mail sink's side (sandbox/SmtpSink.h). The account that `user` (its login or its
    // e-mail address) and `password` sign in to; empty when none.
    QString SmtpSignIn(const QString& user, const QString& password);
    // Keeps a letter the sink judged for the account's e-mail list: the letter's text, code "1"
    // when taken, "5" when refused.
    void KeepEmail(const QString& login, const QString& sender, const QString& address,
                   const QString& text, bool taken);

private:
    using Handler = QString (Vendor::*)(const Params&);
    static const QHash<QString, Handler>& Scripts();

    qint64 Now() const;
    void CreateSchema();
    void SeedDemoData();
    // Scheduled messages whose time has come go out; closed signature tickets register
    // their signature; invoices old enough are paid.
    void Advance();
    // The login when `params` carry an existing login and its password; empty otherwise.
    QString Authenticate(const Params& params);
    // "id=value;" for every numeric id of "msg_ids" whose lookup gives a non-empty value; the
    // failure answer when the request is not authorised or no id gave a value.
    QString AnswerPerMessageId(const Params& p,
                               const std::function<QString(qint64 id, const QString& login)>& lookup);

    QString SendSms(const Params& p);
    QString CheckStatuses(const Params& p);
    QString CheckScheduled(const Params& p);
    QString DeleteScheduled(const Params& p);
    QString MessageList(const Params& p);
    QString EmailList(const Params& p);
    QString SendBatch(const Params& p);
    QString Register(const Params& p);
    QString CheckClient(const Params& p);
    QString ChangeCredentials(const Params& p);
    QString LastVersion(const Params& p);
    QString CheckInvoices(const Params& p);
    QString SendInvoice(const Params& p);
    QString DeleteInvoice(const Params& p);
    QString SendTicket(const Params& p);
    QString CheckTickets(const Params& p);
    QString DeleteSign(const Params& p);
    QString UploadBackup(const Params& p);
    QString DownloadBackup(const Params& p);

    QChar CurrentStatus(const QString& finalCode, qint64 sentAt) const;
    // Pays an invoice row (no, login, summ, smscnt, created): status 1, the SMS credited and
    // the act of it, dated today.
    void Pay(const QVector<QVariant>& invoice);

    VendorOptions options_;
    Clock clock_;
    std::mutex mutex_;
    Database db_;
};

}  // namespace sandbox
