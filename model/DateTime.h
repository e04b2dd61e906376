#pragma once
// Date-times as the whole system keeps them: a day count since 30.12.1899 00:00 with the time
// of day as the fraction. Texts are the Russian short forms: DD.MM.YYYY and H:mm:ss, one blank
// between; a date-time at exactly midnight is written as the date alone.
#include <QDateTime>
#include <QString>

using TDateTime = double;

namespace datetime {

TDateTime EncodeDate(int year, int month, int day);  // no checks: callers validate
TDateTime EncodeTime(int hour, int minute, int second, int msec = 0);
bool TryEncodeDate(int year, int month, int day, TDateTime* out);
void DecodeDate(TDateTime dt, int* year, int* month, int* day);
void DecodeTime(TDateTime dt, int* hour, int* minute, int* second, int* msec = nullptr);

TDateTime FromQDateTime(const QDateTime& local);
QDateTime ToQDateTime(TDateTime dt);  // local time
TDateTime Now();                      // local clock
TDateTime Date();                     // today at midnight

QString DateToText(TDateTime dt);      // "05.03.2014"
QString TimeToText(TDateTime dt);      // "8:05:00"
QString DateTimeToText(TDateTime dt);  // "05.03.2014 8:05:00", or the date alone at midnight

// Reads "D.M.YYYY" or "D.M.YYYY H:mm[:ss[.zzz]]" (one- or two-digit day, month, hour; two-digit
// years fall in the fifty years around the current one). Leading/trailing blanks allowed.
bool TextToDateTime(const QString& text, TDateTime* out);
// A date alone, no time allowed.
bool TextToDate(const QString& text, TDateTime* out);

}  // namespace datetime
