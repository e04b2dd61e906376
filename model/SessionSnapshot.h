#pragma once
// Saving without stopping the program: the main thread copies what the file stores (a
// snapshot), and any thread then orders and writes that copy while the main thread goes on
// changing the session. The live lists are never reordered by a save: the windows keep
// positions into them.
#include <QString>

#include <memory>

class TSession;

namespace sessionfile {

// A deep copy of every stored field of `session` (books, groups, contacts, mailings with their
// recipients, records, gateways; the active gateway points into the copy). No object is shared
// with the live session; texts share their characters until either side changes them. Hooks
// and fields that are not stored keep a fresh session's values. Main thread (the session's
// owner); about 30 ms for 100 000 contacts.
std::unique_ptr<TSession> TakeSnapshot(const TSession& session);

// Orders a snapshot as the file requires: books by name, each book's and group's contacts by
// phone, groups and subgroups by name, all descending, equal keys keeping their order.
// Mailing recipients keep theirs.
void SortForFile(TSession& snapshot);

// Sorts the snapshot (SortForFile), encodes it and writes it to `path` through WriteFile.
// Any thread: touches the snapshot only and shows nothing. Empty on success, else the error
// text for the message window.
QString WriteSnapshot(TSession& snapshot, const QString& path);

}  // namespace sessionfile
