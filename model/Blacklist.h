#pragma once
// Whether a phone is blacklisted: some copy of it (a contact of any address book, group or
// subgroup, or a mailing recipient) carries Status1 = 1. New copies made by the contact form,
// by copy or move, and by imports start blacklisted when this says so, so that a number once
// put on the blacklist never receives a message again. Main thread (reads the live session).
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

}  // namespace blacklist
