#pragma once
// Sending an e-mail mailing in three steps, as every long operation of the program goes: the
// main thread takes a job when the user confirms (TakeEmailJob), a worker sends the letters
// and returns an outcome (RunEmail; it never sees the session), and the main thread records
// the outcome (ApplyEmailOutcome) and shows it (EmailOutcomeText).
//
// The run: every recipient in list order; one without an address, or with a blacklisted
// phone, is skipped; an address that fails the check fails that recipient without a letter.
// Each letter is built for its recipient (his name in To) and handed to the transport; the
// pause goes between two letters. A letter that fails for a passing reason is tried once more
// at once; a refused recipient or letter, or a second passing failure, fails that recipient
// only; a fatal failure (no connection, certificate, sign-in, sender refused) ends the run, and
// the recipients not reached yet count as not sent. Cancelling ends the run the same way.
#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <vector>

#include "account/email/SmtpSender.h"
#include "account/email/SmtpSettings.h"
#include "model/DateTime.h"

class TMailing;
class TSMessage;
class TSession;

namespace email {

struct EmailRecipient {
    QString address;  // the contact's EMail, trimmed; may be empty or invalid
    QString name;     // first name and surname, for the To header
    bool blacklisted = false;
};

struct EmailJob {
    SmtpSettings settings;
    SmtpTimeouts timeouts;
    QString sender;      // the mailing's sender address (SEMail), trimmed
    QString senderName;  // the From display name (the account's client name)
    QString replyTo;     // the mailing's reply address (REMail), when valid
    QString subject;     // Text1
    QString text;        // Text
    std::vector<EmailRecipient> recipients;  // every recipient of the mailing, in list order
    int pauseMs = 100;                       // between two letters
    // Asked between letters and while one is under way; true ends the run. Called on the
    // worker: it must be thread-safe (an atomic flag). Empty: never.
    std::function<bool()> cancelled;
    // Called on the worker after each recipient with (recipients done, recipients in all);
    // must be thread-safe (QPromise::setProgressValue, a queued signal). Empty: none.
    std::function<void(int done, int total)> progress;
    // Makes the transport of the run; empty: SmtpSender over the settings. Tests and the
    // benchmark put their own.
    std::function<std::unique_ptr<LetterTransport>(const EmailJob&)> transport;
};

// The code a recipient's line of the e-mail message record carries.
enum class RecipientResult {
    Sent,        // "2" Отправлено: the server took the letter
    Rejected,    // "5" Отклонено: the server refused this address or letter for good
    Failed,      // "0" Ошибка: a passing failure of this letter, twice
    BadAddress,  // "0" Ошибка: the address failed the check, no letter was made
    NotSent,     // "0" Ошибка: the run ended (fatal failure, cancel) before this one
};

struct RecipientOutcome {
    QString address;
    QString name;
    RecipientResult result = RecipientResult::NotSent;
    QString text;  // why it failed; empty when sent
};

struct EmailOutcome {
    TDateTime date = 0;  // when the run started (local time): the record's Date
    // One entry per recipient with an address (blacklisted ones left out), in list order.
    std::vector<RecipientOutcome> recipients;
    int sent = 0;
    int failed = 0;   // rejected, failed or bad address
    int notSent = 0;  // not reached: the run ended before them
    int skipped = 0;  // without an address or blacklisted
    QString fatal;    // the failure that ended the run; empty when none
    bool cancelled = false;
    int connections = 0;  // connections the transport opened (SmtpSender only)
};

// The record line's code of a result: "2", "5" or "0".
QString ResultCode(RecipientResult result);

// Main thread: the job for `mailing` with the session's effective SMTP settings (environment
// applied), the client name as sender name, the mailing's recipients (their EMail trimmed,
// blacklisted phones marked); puts the mailing's text aside in tmText. transport, cancelled
// and progress stay empty for the caller.
EmailJob TakeEmailJob(TSession& session, const TMailing& mailing);

// Why the job cannot start, for the error box: the settings' problem, or an invalid sender
// address; empty when it can.
QString JobProblem(const EmailJob& job);

// The worker: any thread; touches nothing but the job. A job with a problem (JobProblem)
// sends nothing and returns it as the fatal failure.
EmailOutcome RunEmail(const EmailJob& job);

// Main thread: appends the e-mail message record to SEmlMessages (Date = the run's start,
// Text = the letter text, Sign = the sender, Contacts = "address=code" per entry of the
// outcome, Status 0) when the outcome has any entry and a letter was tried (a run that failed
// before its first letter records nothing). Returns the record, or nullptr.
const TSMessage* ApplyEmailOutcome(TSession& session, const EmailJob& job,
                                   const EmailOutcome& outcome);

// The question before the send, for the message box: "0=Выполнить отправку сообщения?",
// "0=Текст:", "$000E9A0E=" + text, "0=Условие:", "0=Количество адресатов: " + recipients.
QString EmailSendQuestion(const QString& text, int recipients);

// The outcome box: the error box (its first line "255=Извините, произошла ошибка при отправке
// сообщений", then the failure) when the run ended fatally, else "Отправка сообщений
// выполнена" with the counts; then the counts of sent, failed and not sent, and a line per
// failed recipient (at most 10, then "и ещё N").
QString EmailOutcomeText(const EmailOutcome& outcome);

}  // namespace email
