/*
 * Polls the statuses of stored records in three steps. TakePollJob copies the due scheduled
 * records and the pending records of the period from the session. RunPoll works only on those
 * copies and the job's callbacks, and returns a PollOutcome. ApplyPollOutcome, back on the main
 * thread, writes the changes into the session and appends the new records. The caller fills post,
 * serviceBase and gateway between the first two steps.
 */
#include "messaging/StatusPoll.h"

#include "messaging/DeliveryStatus.h"
#include "messaging/VendorAnswers.h"
#include "messaging/VendorRequests.h"
#include "model/TSession.h"

namespace messaging {

namespace {

// Stored values of the lines in order; for a scheduled record these are the scheduled identifiers
// the check request sends.
QStringList Values(const TSMessage& r) {
    QStringList v;
    v.reserve(r.Contacts.Count());
    for (int i = 0; i < r.Contacts.Count(); ++i) v << r.Contacts.ValueFromIndex(i);
    return v;
}

// With no post function this returns "", and callers treat that as no answer and fail the poll.
QString Ask(const PollJob& job, const char16_t* script, const QString& request) {
    if (!job.post) return {};
    return job
        .post(service::ServiceCall::Vendor(job.serviceBase, script, job.vendor, request, job.proxy))
        .text;
}

// A failed outcome has no changes and no added records, so applying it leaves the session as it
// was.
PollOutcome Failed(const QString& why) {
    PollOutcome out;
    out.Cnt = -1;
    out.error = why;
    return out;
}

}  // namespace

PollJob TakePollJob(const TSession& session, TDateTime BeginDate, TDateTime EndDate,
                    TDateTime now) {
    PollJob job;
    job.centreId = session.ActiveSMSC ? session.ActiveSMSC->ID : 0;
    // The window is widened by one day on each side and both ends are exclusive. A period of 5 to
    // 7 March keeps dates after 4 March 00:00 and before 8 March 00:00.
    job.windowStart = BeginDate - 1;
    job.windowEnd = EndDate + 1;
    job.vendor = service::VendorCredentials::Of(session);
    job.proxy = session.GetProxyAsString();
    const auto& list = session.SMessages;
    // Scheduled records wait at the vendor's service: a gateway sends at once and has none
    // there, so none is asked about while a gateway is active.
    const bool vendor = !IsGatewayCentre(job.centreId);
    // This scans from last to first, so `scheduled` ends up in reverse list order. When a gateway
    // is active, the loop never runs.
    for (int i = static_cast<int>(list.size()) - 1; vendor && i >= 0; --i) {
        const TSMessage* r = list[static_cast<std::size_t>(i)].get();
        if (r && r->Status == 1 && r->Date < now && r->SMSC == job.centreId)
            job.scheduled.push_back({i, r, *r});
    }
    for (int i = 0; i < static_cast<int>(list.size()); ++i) {
        const TSMessage* r = list[static_cast<std::size_t>(i)].get();
        if (r && r->Status == 0 && r->SMSC == job.centreId && r->Date > job.windowStart &&
            r->Date < job.windowEnd)
            job.pending.push_back({i, r, *r});
    }
    return job;
}

// Each line is looked up by its value. Unknown or non-final statuses leave the line untouched, and
// a final one rewrites it as "phone=status". RunPoll uses the returned count to decide whether the
// record is reported.
int ApplyStatuses(TSMessage& record, const QHash<QString, QString>& answer) {
    int changed = 0;
    for (int i = 0; i < record.Contacts.Count(); ++i) {
        const auto it = answer.constFind(record.Contacts.ValueFromIndex(i));
        if (it == answer.cend() || !IsFinalStatus(it.value())) continue;
        record.Contacts.Set(i, record.Contacts.Name(i) + u'=' + it.value());
        ++changed;
    }
    return changed;
}

PollOutcome RunPoll(PollJob job) {
    PollOutcome out;
    const bool vendor = !IsGatewayCentre(job.centreId);
    // Records made here join the pending ones when they fall in the window.
    std::vector<std::shared_ptr<TSMessage>> added;

    // Each due scheduled record costs one request. An empty answer aborts the whole poll, while an
    // answer that cannot be parsed only skips this record.
    for (PolledRecord& s : job.scheduled) {
        const QString answer = Ask(job, service::script::kCheckScheduled,
                                   BuildScheduledCheckRequest(job.vendor, Values(s.record)));
        if (answer.isEmpty()) return Failed(QStringLiteral("no answer to the scheduled check"));
        const ScheduledAnswer went = ParseScheduledAnswer(answer);
        if (!went.ok) continue;
        auto fresh = std::make_shared<TSMessage>();
        fresh->Date = s.record.Date;
        fresh->Text = s.record.Text;
        fresh->TextInserts = LineList(s.record.TextInserts.Lines());
        fresh->Sign = s.record.Sign;
        fresh->c1 = s.record.c1;
        fresh->SMSC = s.record.SMSC;
        fresh->Status = 0;
        // The old record becomes status 2. A line whose identifier went out is marked "=2", and
        // the new record gets "phone=0" followed by the sent identifier; the leading "0" serves as
        // the smsc_id character. For example, an answer "S12=345" turns a line "79001234567=S12"
        // into "79001234567=2" here and "79001234567=0345" in the new record. Lines that were not
        // sent are marked "=0".
        s.record.Status = 2;
        for (int i = 0; i < s.record.Contacts.Count(); ++i) {
            const QString phone = s.record.Contacts.Name(i);
            const auto it = went.sent.constFind(s.record.Contacts.ValueFromIndex(i));
            if (it != went.sent.cend()) {
                fresh->Contacts.Add(phone + QStringLiteral("=0") + it.value());
                s.record.Contacts.Set(i, phone + QStringLiteral("=2"));
            } else {
                s.record.Contacts.Set(i, phone + QStringLiteral("=0"));
            }
        }
        out.changes.push_back({s.index, s.identity, s.record.Status, s.record.Contacts.Lines()});
        // A new record is kept only if at least one of its lines went out.
        if (!fresh->Contacts.IsEmpty()) added.push_back(std::move(fresh));
    }

    std::vector<TSMessage*> pending;
    for (PolledRecord& p : job.pending) pending.push_back(&p.record);
    // New records are checked in the same poll only if their date falls inside the window.
    for (const auto& a : added)
        if (a->Date > job.windowStart && a->Date < job.windowEnd) pending.push_back(a.get());

    QStringList values;
    QString collected;
    for (const TSMessage* r : pending)
        for (int i = 0; i < r->Contacts.Count(); ++i) {
            const QString v = r->Contacts.ValueFromIndex(i);
            // Empty and already-final values are not asked about. The vendor service takes a list
            // of values, and a gateway takes one "phone=value;" text.
            if (v.isEmpty() || IsFinalStatus(v)) continue;
            if (vendor)
                values << v;
            else
                collected += r->Contacts.Name(i) + u'=' + v + u';';
        }

    if (values.isEmpty() && collected.isEmpty()) {
        out.Cnt = 2;
    } else {
        QHash<QString, QString> answer;
        if (vendor) {
            const QString text =
                Ask(job, service::script::kCheckStatuses, BuildStatusRequest(job.vendor, values));
            if (text.isEmpty()) return Failed(QStringLiteral("no answer to the status check"));
            // The identifier prefix is restored from the first value's first character, the same
            // character BuildStatusRequest sends as smsc_id.
            answer = ParseStatusAnswer(text, values.first().left(1));
        } else {
            if (!job.gateway) return Failed(QStringLiteral("no gateway for the centre"));
            const GatewayStatuses g = job.gateway(collected);
            if (!g.ok) return Failed(QStringLiteral("the gateway failed"));
            answer = g.statuses;
        }
        // Only pending records with a changed line are reported. New records are updated in place,
        // because they are appended whole.
        for (PolledRecord& p : job.pending)
            if (ApplyStatuses(p.record, answer) > 0)
                out.changes.push_back(
                    {p.index, p.identity, p.record.Status, p.record.Contacts.Lines()});
        for (const auto& a : added) ApplyStatuses(*a, answer);
        out.Cnt = 1;
    }
    out.added = std::move(added);
    return out;
}

// The session may have changed since the job was taken. The stored index is tried first, then a
// linear search by identity. A record that is missing or whose line count differs is skipped.
void ApplyPollOutcome(TSession& session, const PollOutcome& outcome) {
    auto& list = session.SMessages;
    for (const PollOutcome::Change& c : outcome.changes) {
        TSMessage* r = nullptr;
        if (c.index >= 0 && c.index < static_cast<int>(list.size()) &&
            list[static_cast<std::size_t>(c.index)].get() == c.identity)
            r = list[static_cast<std::size_t>(c.index)].get();
        for (std::size_t i = 0; !r && i < list.size(); ++i)
            if (list[i].get() == c.identity) r = list[i].get();
        if (!r || r->Contacts.Count() != c.contacts.size()) continue;
        r->Status = c.Status;
        for (int i = 0; i < c.contacts.size(); ++i) r->Contacts.Set(i, c.contacts[i]);
    }
    for (const auto& a : outcome.added)
        if (a) list.push_back(std::make_unique<TSMessage>(*a));
}

}  // namespace messaging
