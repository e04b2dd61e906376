#pragma once
// The period of whole local days that a message list covers: the report's "с" .. "по", or the
// day of a send. A message belongs to it when "с" <= its Date < "по" + 1 day.
//
// The service files each message under its own (Moscow, UTC + 3) date, which near midnight is
// the day before or after the local one. So a list is asked for one day more on each side
// (BuildMessageListRequest) and what comes back is then kept only when it belongs to the
// period (KeepInPeriod).
#include <algorithm>
#include <memory>
#include <vector>

#include "model/DateTime.h"

namespace messaging {

struct MessagePeriod {
    TDateTime first = 0;  // the first day; a time of day in it is ignored
    TDateTime last = 0;   // the last day, taken whole

    // One day: the send day of a send now.
    static MessagePeriod Day(TDateTime day) { return {day, day}; }

    bool Contains(TDateTime when) const;
    // The days the service is asked for: the first day - 1 and the last day + 1, at midnight.
    TDateTime RequestStart() const;
    TDateTime RequestEnd() const;
};

// Drops the records (message records with a Date) that lie outside the period; the others
// keep their order.
template <class Record>
void KeepInPeriod(std::vector<std::unique_ptr<Record>>& records, const MessagePeriod& period) {
    std::erase_if(
        records, [&](const std::unique_ptr<Record>& r) { return !r || !period.Contains(r->Date); });
}

}  // namespace messaging
