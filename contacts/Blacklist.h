#pragma once
// The blacklist as the contacts section and the blacklist window change it: a phone is
// blacklisted when its copies carry Status1 = 1, and every change sets the flag on all copies
// at once (the contacts of every book, group and subgroup, and the recipients of every
// mailing). Main thread (changes the live session).
#include <QSet>
#include <QString>

class TSession;

namespace contacts {

// Status1 := 1 on every copy whose phone is in `on`, := 0 on every copy whose phone is in
// `off` (a phone in both ends up blacklisted); phones compared exactly. One pass over the
// session with hash look-ups. Returns the number of contact objects whose flag changed.
int SetBlacklisted(TSession& session, const QSet<QString>& on, const QSet<QString>& off);
// One phone: the contact list's "Добавить в черный список" (on) and "Удалить из черного
// списка" (off). Returns the number of contact objects whose flag changed.
int SetBlacklisted(TSession& session, const QString& phon, bool on);

// The blacklist window's caption: " " + application title + " :: Черный список".
QString BlacklistCaption(const QString& applicationTitle);
// The list frame's caption: " Контакты [rows/checked]: ".
QString BlacklistCounter(int rows, int checked);

}  // namespace contacts
