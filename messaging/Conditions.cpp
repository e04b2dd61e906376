/*
 * Decides which recipients a mailing's condition lines let through and when they go.
 * ContactMatchesConditions scores the name conditions, GetConditionDate gives the send-time key,
 * and SplitRecipients uses both to fill the list that goes now and the scheduled groups.
 */
#include "messaging/Conditions.h"

#include "model/StableSort.h"
#include "model/TextRules.h"

namespace messaging {

namespace {

bool Contains(const QString& field, const QString& value) {
    return field.toUpper().contains(value.toUpper());
}

}  // namespace

bool ContactMatchesConditions(const TContact& C, const LineList& conditions) {
    // Starting at 1 takes a "ds" line as given; every other line must earn a point. With "ds=2"
    // and "ln=ivan", a contact whose LName contains "IVAN" in any letter case scores 2 of 2 and
    // matches; a blank name line earns nothing, so the count falls short.
    int points = 1;  // the "ds" line
    const struct {
        const char16_t* name;
        const QString& field;
    } names[] = {{u"fn", C.FName}, {u"ln", C.LName}, {u"mn", C.MName}};
    for (const auto& n : names) {
        const QString name = QString::fromUtf16(n.name);
        if (conditions.IndexOfName(name) < 0) continue;
        const QString value = conditions.Value(name);
        if (!text::Trim(value).isEmpty() && Contains(n.field, value)) ++points;
    }
    return points == conditions.Count();
}

bool ContactMatchesConditions(const TContact& C, const QString& conditions) {
    LineList lines;
    lines.SetText(conditions);
    return ContactMatchesConditions(C, lines);
}

QString GetConditionDate(const TContact& C, const QString& ds) {
    if (ds == kSendOnContactDate) return datetime::DateToText(C.BDate);
    return ds;
}

RecipientSplit SplitRecipients(const ContactList& recipients, const LineList& filters,
                               bool conditionsOn) {
    RecipientSplit split;
    if (!conditionsOn) {
        split.now = recipients;
        return split;
    }
    const QString ds = filters.Value(QStringLiteral("ds"));
    std::vector<std::pair<QString, ContactPtr>> dated;
    for (const ContactPtr& c : recipients) {
        // Null entries and contacts that fail the conditions are left out of both lists.
        if (!c || !ContactMatchesConditions(*c, filters)) continue;
        if (ds == kSendNow)
            split.now.push_back(c);
        else
            dated.emplace_back(GetConditionDate(*c, ds), c);
    }
    // Descending by key text; equal keys keep their order (as adjacent swaps leave them).
    model::StableSortBy(
        dated, [](const auto& d) -> const QString& { return d.first; }, true);
    // After the sort equal keys are adjacent, so one pass opens a new group on each key change:
    // keys b, a, b sort to b, b, a and give group b with the first and third contacts, then group
    // a.
    for (auto& [key, c] : dated) {
        if (split.dated.empty() || split.dated.back().first != key)
            split.dated.emplace_back(key, ContactList{});
        split.dated.back().second.push_back(std::move(c));
    }
    return split;
}

}  // namespace messaging
