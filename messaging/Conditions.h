#pragma once
// Send conditions of a mailing (its Filters lines "ds=", "ln=", "fn=", "mn=") applied to the
// recipients: which of them go out, and when. Pure functions over values; any thread.
#include <QString>
#include <utility>
#include <vector>

#include "model/LineList.h"
#include "model/TContact.h"

namespace messaging {

// "ds" values that are not a date-time text.
inline constexpr const char16_t* kSendOnContactDate = u"0";  // "как в контактах"
inline constexpr const char16_t* kSendNow = u"2";            // "сейчас"

// One point for the "ds" line, one for each present, non-blank name condition that the
// recipient's name field contains (letter case ignored); the recipient matches when the points
// equal the number of condition lines. So a name condition that does not match excludes him,
// and with no condition lines at all nobody matches.
bool ContactMatchesConditions(const TContact& C, const LineList& conditions);
bool ContactMatchesConditions(const TContact& C, const QString& conditions);

// The send time of one recipient: his BDate as a date text (sent at 10:00 of that day) when
// "ds" is "0", otherwise the "ds" value itself.
QString GetConditionDate(const TContact& C, const QString& ds);

// The recipients of one send split by send time.
struct RecipientSplit {
    ContactList now;  // go out at once
    // Scheduled groups: send-time text -> recipients, keys in descending text order, each
    // group's recipients in mailing order.
    std::vector<std::pair<QString, ContactList>> dated;
};

// Without conditions everybody goes now. With conditions only matching recipients go: now
// when "ds" is "2", else in the group of their GetConditionDate.
RecipientSplit SplitRecipients(const ContactList& recipients, const LineList& filters,
                               bool conditionsOn);

}  // namespace messaging
