/*
 * Carries an e-mail mailing from the session to the wire and back. TakeEmailJob copies everything
 * the send needs out of the session on the main thread. RunEmail reads only that job: it checks
 * each address, builds one letter per recipient and passes it to a transport. ApplyEmailOutcome
 * and EmailOutcomeText then turn the returned outcome into a message record and the text of the
 * result box.
 */
#include "account/email/EmailRun.h"

#include <chrono>
#include <thread>

#include "account/email/EmailAddress.h"
#include "account/email/MailMessage.h"
#include "messaging/SendTexts.h"
#include "model/Blacklist.h"
#include "model/TSession.h"
#include "model/TextRules.h"

namespace email {

namespace {

// Up to this many failed recipients are listed by address in the outcome box; the rest are only
// counted.
constexpr int kListedFailures = 10;

bool Cancelled(const EmailJob& job) { return job.cancelled && job.cancelled(); }

// Waits `ms` in short steps so that a cancel is seen at once; true when cancelled.
bool Pause(const EmailJob& job, int ms) {
    using namespace std::chrono;
    // Sleeping at most 10 ms at a time, a cancel is seen within about 10 ms. The last step sleeps
    // only what remains, so a 100 ms pause is not stretched to 110.
    const auto end = steady_clock::now() + milliseconds(ms);
    while (steady_clock::now() < end) {
        if (Cancelled(job)) return true;
        std::this_thread::sleep_for(std::min<steady_clock::duration>(milliseconds(10),
                                                                     end - steady_clock::now()));
    }
    return Cancelled(job);
}

QString FullName(const TContact& c) {
    // Each part is trimmed and then the joined text, so a missing first or last name leaves no
    // stray blank, and both missing give an empty name.
    return text::Trim(text::Trim(c.FName) + u' ' + text::Trim(c.LName));
}

// One line of the message box: no line break may start a line of its own.
QString BoxLine(const QString& s) { return HeaderSafe(s); }

}  // namespace

// Failed, BadAddress and NotSent all map to "0", so the record cannot tell them apart.
QString ResultCode(RecipientResult result) {
    switch (result) {
    case RecipientResult::Sent:
        return QStringLiteral("2");
    case RecipientResult::Rejected:
        return QStringLiteral("5");
    default:
        return QStringLiteral("0");
    }
}

EmailJob TakeEmailJob(TSession& session, const TMailing& mailing) {
    EmailJob job;
    job.settings = EffectiveSettings(session);
    job.sender = text::Trim(mailing.SEMail);
    job.senderName = text::Trim(session.ClientName);
    // An invalid reply address becomes empty, and the letter then has no Reply-To. The sender
    // address is not checked here but in JobProblem.
    const QString replyTo = CheckedAddress(text::Trim(mailing.REMail));
    job.replyTo = replyTo;
    job.subject = mailing.Text1;
    job.text = mailing.Text;
    const QSet<QString> blacklisted = blacklist::BlacklistedPhones(session);
    job.recipients.reserve(mailing.Contacts.size());
    // A null contact is left out entirely and is not counted as skipped. A contact with Status1
    // equal to 1 is marked blacklisted just like a blacklisted phone.
    for (const ContactPtr& c : mailing.Contacts) {
        if (!c) continue;
        job.recipients.push_back({text::Trim(c->EMail), FullName(*c),
                                  c->Status1 == 1 || blacklisted.contains(c->Phon)});
    }
    session.tmText = mailing.Text;
    return job;
}

QString JobProblem(const EmailJob& job) {
    const QString settings = SettingsProblem(job.settings);
    if (!settings.isEmpty()) return settings;
    QString why;
    if (CheckedAddress(job.sender, &why).isEmpty())
        return QStringLiteral("Неверный адрес отправителя «%1»: %2").arg(BoxLine(job.sender), why);
    return {};
}

EmailOutcome RunEmail(const EmailJob& job) {
    EmailOutcome out;
    out.date = datetime::Now();
    for (const EmailRecipient& r : job.recipients) {
        if (r.address.isEmpty() || r.blacklisted) {
            ++out.skipped;
            continue;
        }
        // Every entry starts as NotSent, so any entry the loop does not reach keeps that result
        // and is counted by finish.
        out.recipients.push_back({r.address, r.name, RecipientResult::NotSent, {}});
    }
    const int total = static_cast<int>(out.recipients.size());
    // finish counts the entries still NotSent. For example, with 5 entries and a fatal reply on
    // the second: the first is Sent, the loop breaks before the second gets a result, and notSent
    // becomes 4.
    auto finish = [&] {
        for (const RecipientOutcome& e : out.recipients)
            if (e.result == RecipientResult::NotSent) ++out.notSent;
        return out;
    };
    out.fatal = JobProblem(job);
    // A job problem, or nobody to write to, returns before any transport is made, with every entry
    // counted as not sent.
    if (!out.fatal.isEmpty() || total == 0) return finish();

    std::unique_ptr<LetterTransport> transport =
        job.transport ? job.transport(job)
                      : std::make_unique<SmtpSender>(job.settings, job.cancelled, job.timeouts);
    Letter letter;
    // JobProblem has passed, so the checked form of the sender is not empty here.
    letter.from = {CheckedAddress(job.sender), job.senderName};
    letter.replyTo = job.replyTo;
    letter.subject = job.subject;
    letter.text = job.text;
    bool sentOne = false;
    for (int i = 0; i < total; ++i) {
        RecipientOutcome& e = out.recipients[static_cast<std::size_t>(i)];
        // The pause comes only after a letter has been handed to the transport, so bad addresses
        // at the start cause no wait. A cancel during the pause ends the run just like a cancel
        // before it.
        if (Cancelled(job) || (sentOne && job.pauseMs > 0 && Pause(job, job.pauseMs))) {
            out.cancelled = true;
            break;
        }
        QString why;
        const QString to = CheckedAddress(e.address, &why);
        if (to.isEmpty()) {
            e.result = RecipientResult::BadAddress;
            e.text = why;
            ++out.failed;
        } else {
            letter.to = {to, e.name};
            letter.date = QDateTime::currentDateTime();
            // Date and Message-ID are new for each letter. The message is built once, so a retry
            // sends the same bytes.
            letter.messageId = NewMessageId(letter.from.address);
            const QByteArray message = BuildMessage(letter);
            LetterResult r = transport->Send(letter.from.address, to, message);
            // A passing failure (4xx, a connection broken during the letter) gets one more
            // try, over a new connection when the old one is gone.
            if (r.status == LetterStatus::Failed && !Cancelled(job))
                r = transport->Send(letter.from.address, to, message);
            // This is set even for a fatal or cancelled result, which break right after.
            sentOne = true;
            // Fatal and Cancelled leave this entry NotSent, so it is counted with the recipients
            // not reached.
            if (r.status == LetterStatus::Fatal) {
                out.fatal = r.text;
                break;
            }
            if (r.status == LetterStatus::Cancelled) {
                out.cancelled = true;
                break;
            }
            e.result = r.status == LetterStatus::Sent       ? RecipientResult::Sent
                       : r.status == LetterStatus::Rejected ? RecipientResult::Rejected
                                                            : RecipientResult::Failed;
            e.text = r.text;
            if (e.result == RecipientResult::Sent)
                ++out.sent;
            else
                ++out.failed;
        }
        // Progress counts bad addresses too, but it is not called for the entry that ended the
        // run.
        if (job.progress) job.progress(i + 1, total);
    }
    // Only an SmtpSender reports connections; a transport made by job.transport leaves the count
    // at 0.
    if (const auto* smtp = dynamic_cast<const SmtpSender*>(transport.get()))
        out.connections = smtp->Connections();
    return finish();
}

const TSMessage* ApplyEmailOutcome(TSession& session, const EmailJob& job,
                                   const EmailOutcome& outcome) {
    bool tried = false;
    for (const RecipientOutcome& e : outcome.recipients)
        tried = tried || e.result != RecipientResult::NotSent;
    // A run whose entries are all still NotSent records nothing; a bad address alone counts as
    // tried.
    if (!tried) return nullptr;
    auto record = std::make_unique<TSMessage>();
    record->Init();
    record->Date = outcome.date;
    record->Text = job.text;
    record->Sign = job.sender;
    for (const RecipientOutcome& e : outcome.recipients) {
        // A line is address=code: an address that failed the check may hold anything.
        QString address = HeaderSafe(e.address);
        // For example, "a=b@x" is stored as "a b@x=0".
        address.replace(u'=', u' ');
        record->Contacts.Add(address + u'=' + ResultCode(e.result));
    }
    session.SEmlMessages.push_back(std::move(record));
    // The record is owned by SEmlMessages, and the pointer lasts only as long as that element
    // stays in the container.
    return session.SEmlMessages.back().get();
}

QString EmailSendQuestion(const QString& text, int recipients) {
    // The box text is lines of the form prefix=text joined by line breaks; the prefixes are passed
    // on as they stand.
    return QStringLiteral("0=Выполнить отправку сообщения?\n0=Текст:\n$000E9A0E=") + text +
           QStringLiteral("\n0=Условие:\n0=Количество адресатов: ") + QString::number(recipients);
}

QString EmailOutcomeText(const EmailOutcome& outcome) {
    QStringList lines;
    if (!outcome.fatal.isEmpty()) {
        // The error box starts with the common send-error line, and the failure text follows on a
        // line of its own.
        lines << QString::fromUtf16(messaging::kSendError)
              << QStringLiteral("0=") + BoxLine(outcome.fatal);
    } else if (outcome.cancelled) {
        lines << QStringLiteral("$0=Отправка сообщений прервана:");
    } else {
        lines << QStringLiteral("$0=Отправка сообщений выполнена:");
    }
    lines << QStringLiteral("$000E9A0E=   успешных отправок: ") + QString::number(outcome.sent)
          << QStringLiteral("255=   ошибок отправки: ") + QString::number(outcome.failed);
    if (outcome.notSent > 0)
        lines << QStringLiteral("0=   не отправлено: ") + QString::number(outcome.notSent);
    int listed = 0, more = 0;
    for (const RecipientOutcome& e : outcome.recipients) {
        if (e.result != RecipientResult::Rejected && e.result != RecipientResult::Failed &&
            e.result != RecipientResult::BadAddress)
            continue;
        // After 10 listed failures the rest are counted into one "и ещё N" line; NotSent entries
        // are never listed.
        if (listed == kListedFailures) {
            ++more;
            continue;
        }
        lines << QStringLiteral("255=") + BoxLine(e.address) + QStringLiteral(": ") +
                     BoxLine(e.text);
        ++listed;
    }
    if (more > 0) lines << QStringLiteral("255=и ещё %1").arg(more);
    return lines.join(u'\n');
}

}  // namespace email
