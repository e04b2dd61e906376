/*
 * Sends a mailing in three stages: a job built from the session on the main thread, one request
 * per send time on a worker, and the outcome applied back to the session. Snapshot copies the
 * recipients, flagging blacklisted phones, and stores the text, Sign and c1 in the session's tm
 * fields, so the worker never reads the live session. RunSend sends the now group with status 0,
 * then each dated group with status 1, and stops at the first failure. SendPart turns each
 * answered line into one line of a TSMessage record. ApplySendOutcome runs afterwards on the main
 * thread, and OutcomeValues and OutcomeSuccesses walk that same outcome's records in order.
 */
#include "messaging/Send.h"

#include <QHash>
#include <QSet>
#include <algorithm>
#include <cmath>

#include "messaging/Conditions.h"
#include "messaging/Inserts.h"
#include "messaging/MailingOps.h"
#include "messaging/SendTexts.h"
#include "messaging/ServiceTime.h"
#include "messaging/VendorAnswers.h"
#include "messaging/VendorRequests.h"
#include "model/Blacklist.h"
#include "model/TSession.h"

namespace messaging {

namespace {

// A blacklisted phone is flagged with Status1 = 1 instead of being dropped, so the copy keeps its
// place in the list.
ContactPtr CopyOf(const TContact& c, const QSet<QString>& blacklisted) {
    auto copy = std::make_shared<TContact>();
    copy->CopyDataFrom(c);
    if (blacklisted.contains(c.Phon)) copy->Status1 = 1;
    return copy;
}

SendJob Snapshot(TSession& session, const TMailing& mailing, const QSet<QString>& blacklisted,
                 const QString& signBoxText, const QString& c1) {
    // The default-login rule runs first, so TextToSend and VendorCredentials::Of below see the
    // adjusted session.Login.
    ApplyDefaultLogin(session);
    const QString text = TextToSend(mailing, session.Login);
    session.tmText = text;
    session.tmSign = mailing.Sign;
    session.tmc1 = c1;
    SendJob job;
    job.mailing.Name = mailing.Name;
    job.mailing.Text = text;
    job.mailing.Sign = mailing.Sign;
    job.mailing.Filters = LineList(mailing.Filters.Lines());
    job.mailing.Contacts.reserve(mailing.Contacts.size());
    for (const ContactPtr& c : mailing.Contacts)
        if (c) job.mailing.Contacts.push_back(CopyOf(*c, blacklisted));
    job.signBoxText = signBoxText;
    job.c1 = c1;
    job.vendor = service::VendorCredentials::Of(session);
    job.hid = GetInstallationId();
    job.proxy = session.GetProxyAsString();
    // With no active centre, centreId is 0.
    job.centreId = session.ActiveSMSC ? session.ActiveSMSC->ID : 0;
    job.delta = session.delta;
    return job;
}

// One request (SendMailingPart) for `group` at D with status S. False: the send failed.
bool SendPart(const SendJob& job, const ContactList& group, const QString& D, int S,
              SendOutcome& out) {
    // Sets Cnt to -2, keeps the reason, and returns false, so callers can write return fail(...).
    auto fail = [&out](const QString& why) {
        out.Cnt = -2;
        out.error = why;
        return false;
    };
    auto record = std::make_shared<TSMessage>();
    // A send time that cannot be read leaves the record dated 0.
    if (!datetime::TextToDateTime(D, &record->Date)) record->Date = 0;
    // A gateway sends at once: its record is never one that waits for its time.
    record->Status = IsGatewayCentre(job.centreId) ? 0 : S;
    record->Text = job.mailing.Text;
    record->Sign = job.mailing.Sign;
    record->c1 = job.c1;
    record->SMSC = job.centreId;

    if (IsGatewayCentre(job.centreId)) {
        if (!job.gateway) return fail(QStringLiteral("no gateway for centre %1").arg(job.centreId));
        const GatewayPart part = job.gateway(job.mailing.Text, D, S, job.mailing, group);
        out.requested = true;
        if (!part.ok) return fail(QStringLiteral("the gateway failed"));
        // textInserts may be shorter than lines; value(i) then gives an empty insert, so Contacts
        // and TextInserts keep the same length.
        for (int i = 0; i < part.lines.size(); ++i) {
            record->Contacts.Add(part.lines[i]);
            record->TextInserts.Add(part.textInserts.value(i));
        }
    } else {
        // A send time that cannot be read sends nothing and leaves the outcome as it is.
        if (!IsSendableDate(DateSendText(D, S))) return true;
        SendRequestFields f;
        QString why;
        if (!MakeSendRequest(job.vendor, job.hid, job.mailing, group, D, S, &f, &why))
            return fail(why);
        if (!job.post) return fail(QStringLiteral("no transport"));
        const service::Answer answer =
            job.post(service::ServiceCall::Vendor(job.serviceBase, service::script::kSendSms,
                                                  f.credentials, BuildSendRequest(f), job.proxy));
        out.requested = true;
        const SendAnswer sent = ParseSendAnswer(answer.text, S);
        if (!sent.ok)
            return fail(QStringLiteral("send answer: ") +
                        (answer.Ok() ? answer.text.left(200) : answer.Reason()));
        // Insert records from the recipients this request carried (the values the service put
        // into the text), found by the phone without "+" that the answer names.
        QHash<QString, const TContact*> byPhone;
        // Phones are keyed without a leading "+", matching how the answer names them; when two
        // recipients share a phone, the first one wins.
        byPhone.reserve(static_cast<qsizetype>(group.size()));
        for (const ContactPtr& c : group) {
            if (!c) continue;
            const QString p = c->Phon.startsWith(u'+') ? c->Phon.mid(1) : c->Phon;
            if (!byPhone.contains(p)) byPhone.insert(p, c.get());
        }
        const InsertRecordMaker inserts(job.mailing.Text);
        for (const AnswerItem& line : sent.lines) {
            record->Contacts.Add(line.name + u'=' + line.value);
            // An answered name that matches no recipient passes nullptr to the insert maker.
            record->TextInserts.Add(inserts.For(byPhone.value(line.name, nullptr)));
        }
        // A send now whose answer recorded no lines asks for the whole day's list instead. The
        // request uses the same transport, and its answer is parsed whatever it says.
        if (S == 0 && record->Contacts.IsEmpty()) {
            out.dayListAsked = true;
            // floor keeps only the day, so 45000.75 becomes 45000, the midnight of the send day.
            out.day = std::floor(record->Date);
            const service::Answer list = job.post(service::ServiceCall::Vendor(
                job.serviceBase, service::script::kDayMessages, job.vendor,
                BuildDayListRequest(job.vendor, out.day), job.proxy));
            out.dayList = ParseMessageList(list.text, job.delta);
        }
    }
    // Cnt starts at -1, and max with 0 turns that into 0 before adding. For example, two requests
    // recording 3 and then 2 lines give 3 and then 5.
    out.Cnt = std::max(out.Cnt, 0) + record->Contacts.Count();
    // A record with no lines is counted as 0 but not kept.
    if (!record->Contacts.IsEmpty()) out.records.push_back(std::move(record));
    return true;
}

// A group with nobody to send to (every recipient blacklisted or without a phone) makes no
// request: it neither fails the send nor counts in its outcome.
bool SendGroup(const SendJob& job, const ContactList& group, const QString& D, int S,
               SendOutcome& out) {
    // When nobody in the group takes part, SendPart is never called and true is returned.
    return !AnyTakesPart(group) || SendPart(job, group, D, S, out);
}

}  // namespace

SendJob TakeSendJob(TSession& session, const TMailing& mailing, bool conditionsOn,
                    const QString& signBoxText, const QString& c1) {
    SendJob job =
        Snapshot(session, mailing, blacklist::BlacklistedPhones(session), signBoxText, c1);
    // A gateway sends at once and the window offers it no conditions: its mailing goes to
    // every recipient now, whatever conditions the mailing kept from the vendor's service.
    job.conditionsOn = conditionsOn && !IsGatewayCentre(job.centreId);
    return job;
}

SendJob TakeSingleSendJob(TSession& session, const TMailing& mailing, const TContact& recipient,
                          const QString& signBoxText, const QString& c1) {
    const QSet<QString> blacklisted = blacklist::BlacklistedPhones(session);
    SendJob job = Snapshot(session, mailing, blacklisted, signBoxText, c1);
    // The single recipient still gets the blacklist flag; a non-empty job.only makes RunSend skip
    // SplitRecipients and the conditions.
    job.only.push_back(CopyOf(recipient, blacklisted));
    return job;
}

SendOutcome RunSend(const SendJob& job) {
    SendOutcome out;
    // -1 marks that no request has recorded yet. If no SendPart ran at all, it becomes 0 at the
    // end; a failure returns early with -2.
    out.Cnt = -1;
    out.signBoxText = job.signBoxText;
    RecipientSplit split;
    if (!job.only.empty())
        split.now = job.only;
    else
        split = SplitRecipients(job.mailing.Contacts, job.mailing.Filters, job.conditionsOn);
    // The now group goes first, stamped with the current local time; a failure returns at once
    // with the records made so far.
    if (!split.now.empty() &&
        !SendGroup(job, split.now, datetime::DateTimeToText(datetime::Now()), 0, out))
        return out;
    // Dated groups go in the order split.dated holds them, each with status 1 and its key as the
    // send time text.
    for (const auto& [key, group] : split.dated)
        if (!SendGroup(job, group, key, 1, out)) return out;
    if (out.Cnt == -1) out.Cnt = 0;
    return out;
}

void ApplySendOutcome(TSession& session, TMailing* mailing, const SendOutcome& outcome) {
    // Merging before the append means the merge's removal of the day's unscheduled records only
    // touches records that were already there.
    if (outcome.dayListAsked)
        MergeMessageList(session, outcome.dayList, outcome.day, outcome.day, 0);
    for (const auto& r : outcome.records)
        if (r) session.SMessages.push_back(std::make_unique<TSMessage>(*r));
    // The mailing may have left the session while the worker ran, so it is dereferenced only after
    // it is found in session.Mailings.
    const bool alive =
        mailing && std::any_of(session.Mailings.begin(), session.Mailings.end(),
                               [mailing](const auto& m) { return m.get() == mailing; });
    if (alive && outcome.requested && mailing->Sign.isEmpty()) mailing->Sign = outcome.signBoxText;
}

int SendableRecipientCount(const TSession& session, const TMailing& mailing, bool conditionsOn) {
    const QSet<QString> blacklisted = blacklist::BlacklistedPhones(session);
    auto count = [&blacklisted](const ContactList& list) {
        return static_cast<int>(std::count_if(list.begin(), list.end(), [&](const ContactPtr& c) {
            // Uses the same rules as the send: TakesPart plus the blacklist. With conditions on,
            // only recipients placed in the now group or a dated group count.
            return TakesPart(c.get()) && !blacklisted.contains(c->Phon);
        }));
    };
    if (!conditionsOn) return count(mailing.Contacts);
    const RecipientSplit split = SplitRecipients(mailing.Contacts, mailing.Filters, true);
    int n = count(split.now);
    for (const auto& group : split.dated) n += count(group.second);
    return n;
}

QStringList OutcomeValues(const SendOutcome& outcome) {
    QStringList values;
    // A failed send (-2) or an empty one (0) yields no values.
    if (outcome.Cnt < 1) return values;
    values.reserve(outcome.Cnt);
    for (const auto& r : outcome.records) {
        if (!r) continue;
        // The total stops at Cnt values, counted across the records in request order.
        for (int i = 0; i < r->Contacts.Count() && values.size() < outcome.Cnt; ++i)
            values << r->Contacts.ValueFromIndex(i);
    }
    return values;
}

int OutcomeSuccesses(const SendOutcome& outcome) {
    // left is the part of Cnt not yet walked. Each record's successes are counted among at most
    // its first left lines, then left drops by that record's line count.
    int left = outcome.Cnt;
    int successes = 0;
    for (const auto& r : outcome.records) {
        if (left < 1) break;
        if (!r) continue;
        successes += CountSuccesses(*r, left);
        left -= r->Contacts.Count();
    }
    return successes;
}

}  // namespace messaging
