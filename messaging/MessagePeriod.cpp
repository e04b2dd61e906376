/*
 * Bounds a message period to whole local days: membership runs from the first day's midnight to
 * the midnight after the last day.
 */
#include "messaging/MessagePeriod.h"

#include <cmath>

namespace messaging {
namespace {

TDateTime DayOf(TDateTime when) { return std::floor(when); }

}  // namespace

bool MessagePeriod::Contains(TDateTime when) const {
    // floor drops the time of day, so first = 45000.6 and last = 45002.2 admit 45000.0 up to, but
    // not including, 45003.0.
    return when >= DayOf(first) && when < DayOf(last) + 1;
}

TDateTime MessagePeriod::RequestStart() const { return DayOf(first) - 1; }

TDateTime MessagePeriod::RequestEnd() const { return DayOf(last) + 1; }

}  // namespace messaging
