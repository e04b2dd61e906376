#pragma once
// The vendor service works in Moscow time (UTC + 3) and writes dates YYYY-MM-DD.
#include <QString>

#include "model/DateTime.h"

namespace messaging {

// The local date-time text D ("DD.MM.YYYY H:mm:ss" or a date alone) moved to Moscow time:
// D - (local offset from UTC - 3 hours). `localUtcOffsetSeconds` is the local zone's offset at
// the moment of sending. The result always carries the time ("DD.MM.YYYY H:mm:ss"), so a
// converted midnight stays midnight. Empty when D cannot be read.
QString ToMoscowTime(const QString& D, int localUtcOffsetSeconds);
// The same with the local zone's current offset.
QString ToMoscowTime(const QString& D);

// "DD.MM.YYYY H:mm:ss" -> "YYYY-MM-DD H:mm:ss" by position: a text longer than 17 characters
// keeps everything from its 11th character; a date alone (10 characters) gets " 10:00:00";
// any other length gives "". An empty D stands for `now` (local date-time text).
QString ToServerDateTime(const QString& D, TDateTime now);
QString ToServerDateTime(const QString& D);

// The send time of a request from the date text D and the status S (0 now, 1 scheduled):
// a date alone is taken at 10:00; a scheduled time is converted to Moscow time; the result is
// in the service's form. A result shorter than 18 characters means: make no request.
QString DateSendText(const QString& D, int S, int localUtcOffsetSeconds, TDateTime now);
QString DateSendText(const QString& D, int S);
inline bool IsSendableDate(const QString& date_send) { return date_send.size() >= 18; }

// A day as the service writes it: "2014-03-05".
QString ServiceDayText(TDateTime day);

}  // namespace messaging
