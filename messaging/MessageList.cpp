/*
 * Reads the service's message-list answer and merges it into the session. An answer is "1"
 * followed by ";"-separated records, each made of "~"-separated "key=value" fields, with "++"
 * standing for a blank. ParseMessageList splits these records into operator statistics rows and
 * messages, grouping consecutive recipient lines into one message and converting service times
 * with ServiceTimeToLocal. MergeMessageList then replaces the session's records for the period and
 * active centre, and keeps only the arrivals that fall inside the period.
 */
#include "messaging/MessageList.h"

#include <algorithm>

#include "messaging/MessagePeriod.h"
#include "model/TSession.h"
#include "model/TextRules.h"

namespace messaging {

namespace {

QString Spaces(QString s) { return s.replace(QStringLiteral("++"), QStringLiteral(" ")); }

// Returns the value of the first field named key. Fields without "=" are ignored, and a missing
// key gives "".
QString Field(const QStringList& fields, QStringView key) {
    for (const QString& f : fields) {
        text::NameValue nv = text::SplitNameValue(f);
        if (nv.hasEquals && nv.name == key) return std::move(nv.value);
    }
    return {};
}

// This fixed date replaces any service time that cannot be read.
TDateTime Fallback() { return datetime::EncodeDate(2013, 1, 1); }

}  // namespace

TDateTime ServiceTimeToLocal(const QString& dsText, int delta) {
    const QString ds = Spaces(dsText);
    // "YYYY-MM-DD HH:MM": year 0-3, month 5-6, day 8-9, hour 11-12, minutes 14-15.
    if (ds.size() < 16) return Fallback();
    bool ok[5] = {};
    const int year = ds.mid(0, 4).toInt(&ok[0]);
    const int month = ds.mid(5, 2).toInt(&ok[1]);
    const int day = ds.mid(8, 2).toInt(&ok[2]);
    int hour = ds.mid(11, 2).toInt(&ok[3]);
    const int minute = ds.mid(14, 2).toInt(&ok[4]);
    // The result is accepted only when all five parts read as numbers.
    if (!std::all_of(std::begin(ok), std::end(ok), [](bool b) { return b; })) return Fallback();
    TDateTime date = 0;
    if (!datetime::TryEncodeDate(year, month, day, &date) || minute < 0 || minute > 59)
        return Fallback();
    // For example, "2020-03-01 22:30" with delta 3 gives hour 25, which wraps to 01:30 on 2 March.
    hour += delta;
    if (hour > 23) {
        hour -= 24;
        date += 1;
    } else if (hour < 0) {
        hour += 24;
        date -= 1;
    }
    // This catches hours that were out of range before the shift, or a delta larger than one day.
    if (hour < 0 || hour > 23) return Fallback();
    return date + datetime::EncodeTime(hour, minute, 0);
}

ParsedMessageList ParseMessageList(const QString& answer, int delta) {
    ParsedMessageList out;
    // An empty answer, or one not starting with '1', leaves loaded false, so a merge changes
    // nothing.
    if (answer.isEmpty() || answer.at(0) != u'1') return out;
    out.loaded = true;
    const QStringList records = answer.mid(1).split(u';');
    // A bare "1" is loaded but has no records, so the merge keeps the existing messages.
    out.hasRecords = std::any_of(records.begin(), records.end(),
                                 [](const QString& r) { return !text::Trim(r).isEmpty(); });
    QString lastDs, lastTxt;
    TSMessage* current = nullptr;
    for (const QString& record : records) {
        if (text::Trim(record).isEmpty()) continue;
        const QStringList fields = record.split(u'~');
        const QString stat = Field(fields, u"stat");
        // A record with a "stat" field is an operator statistics row, not a message line.
        if (!stat.isEmpty()) {
            TStat row;
            row.OpName = stat;
            row.OpStat = Spaces(Field(fields, u"st"));
            row.OpIntStat = Field(fields, u"nst");
            row.Cnt = Field(fields, u"cnt");
            row.Cnt_SMS = Field(fields, u"cnt_sms");
            out.stats.push_back(row);
            continue;
        }
        const QString txt = Spaces(Field(fields, u"txt"));
        const QString ds = Field(fields, u"ds");
        // Only consecutive records with the same date text and text share one message; each record
        // adds a "phone=status" line to it.
        if (!current || ds != lastDs || txt != lastTxt) {
            auto m = std::make_shared<TSMessage>();
            m->Date = ServiceTimeToLocal(ds, delta);
            m->Text = txt;
            m->Status = 0;
            m->Sign = Spaces(Field(fields, u"sg"));
            current = m.get();
            out.messages.push_back(std::move(m));
            lastDs = ds;
            lastTxt = txt;
        }
        current->Contacts.Add(Field(fields, u"p") + u'=' + Field(fields, u"s"));
    }
    return out;
}

void MergeMessageList(TSession& session, const ParsedMessageList& parsed, TDateTime BeginDate,
                      TDateTime EndDate, int ms) {
    if (!parsed.loaded) return;
    // A value of 1 for ms selects the e-mail list; any other value selects SMS.
    auto& target = ms == 1 ? session.SEmlMessages : session.SMessages;
    const int centre = session.ActiveSMSC ? session.ActiveSMSC->ID : 0;
    const MessagePeriod period{BeginDate, EndDate};
    if (parsed.hasRecords) {
        std::erase_if(target, [&](const std::unique_ptr<TSMessage>& r) {
            // Only records inside the period, from the active centre and with a Status other than
            // 1 are replaced.
            return r && period.Contains(r->Date) && r->Status != 1 && r->SMSC == centre;
        });
    }
    if (ms != 1) {
        // Statistics are rebuilt only for the SMS list, keyed by OpName and OpIntStat joined with
        // "-".
        session.Stat.Clear();
        for (const TStat& row : parsed.stats)
            session.Stat.AddObject(row.OpName + u'-' + row.OpIntStat, std::make_shared<TStat>(row));
    }
    // The list was asked a day wider on each side: the neighbouring days' messages are not
    // replaced above, so taking them too would hold them twice.
    std::vector<std::unique_ptr<TSMessage>> arrived;
    arrived.reserve(parsed.messages.size());
    for (const auto& m : parsed.messages)
        if (m) arrived.push_back(std::make_unique<TSMessage>(*m));
    KeepInPeriod(arrived, period);
    for (auto& m : arrived) target.push_back(std::move(m));
}

}  // namespace messaging
