#pragma once
// The blacklist's rules. A phone is blacklisted when some copy of it (a contact of any address
// book, group or subgroup, or a mailing recipient) carries Status1 = 1, and every change sets
// the flag on all its copies at once. New copies made by the contact form, by copy or move,
// and by imports start blacklisted when the phone is, so that a number once put on the
// blacklist never receives a message again. Main thread (reads and changes the live session).
#include <QSet>
#include <QString>

class TSession;

namespace blacklist {

// True when any copy of `phon` (compared exactly) in the session has Status1 = 1.
// Cost: one pass over every contact and recipient, stopping at the first hit (a few
// milliseconds at 100 000 contacts). Callers that ask for many phones take BlacklistedPhones
// once instead.
bool IsBlacklistedAnywhere(const TSession& session, const QString& phon);

// Every phone of the session that has a copy with Status1 = 1: one pass, for callers that add
// many contacts (copy, move, import) and look each one up in the set.
QSet<QString> BlacklistedPhones(const TSession& session);

// Status1 := 1 on every copy whose phone is in `on`, := 0 on every copy whose phone is in
// `off` (a phone in both ends up blacklisted); phones compared exactly. One pass over the
// session with hash look-ups. Returns the number of contact objects whose flag changed.
int SetBlacklisted(TSession& session, const QSet<QString>& on, const QSet<QString>& off);
// One phone: the contact list's "Добавить в черный список" (on) and "Удалить из черного
// списка" (off). Returns the number of contact objects whose flag changed.
int SetBlacklisted(TSession& session, const QString& phon, bool on);

}  // namespace blacklist
