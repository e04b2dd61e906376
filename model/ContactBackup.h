#pragma once
// The backup text of all address books, groups and contacts that the vendor service keeps
// ("облако"), and bringing it back as new address books.
//
// The text is a sequence of segments, one for every book and one for every group and subgroup
// at any depth (a book's segment, then its groups' depth first in list order). A segment is
// the book record, the group records of the path from the book down to the segment's group,
// then the segment's own contacts:
//   "*a~" Name "~" Info ";"                     a book (the "*" opens the segment)
//   "g~" Name "~" Info ";"                      a group on the path
//   "c~" phone "~" LName "~" FName "~" MName "~" YYYY-MM-DD "~" Info "~" EMail
//                                               a contact; contacts separated by ";"
// The phone is written without "+"; an unknown birth date as 1899-12-30. In every value the
// characters that separate records and fields ("*" ";" "~"), the escape character "%", "+"
// (the service writes blanks as "++") and control characters are written "%" and two hex
// digits, so no value can break the structure or lose a line break. The reader turns "%XX"
// back, and "++" into a blank, as the service returns blanks.
//
// BuildBackupText and ReadBackupText are pure functions over values (any thread: the windows
// build the text on the main thread or from a snapshot, and read a downloaded text on a
// worker); RestoreBackup changes the session (main thread).
#include <QString>
#include <QStringList>

#include <memory>
#include <vector>

#include "model/DateTime.h"
#include "model/ImportedContacts.h"
#include "model/TABook.h"

class TSession;

namespace backup {

// A book as the save report lists it: its name and its contacts, groups included.
struct BookTotal {
    QString name;
    int contacts = 0;
};

struct BackupText {
    QString text;                 // empty when there is no book: nothing is to be uploaded
    std::vector<BookTotal> books;  // in list order
};

// The backup text of `books` (a session's ABooks or a snapshot's).
BackupText BuildBackupText(const std::vector<std::unique_ptr<TABook>>& books);

// What a backup text holds: books named as they were saved, with their groups (each group
// once: the path repeated in every segment refers to the groups already made, so two sibling
// groups of the same name stay two groups) and contacts. A phone of eleven digits starting
// with 7 gets its "+" back; any other phone stays as written.
struct ReadResult {
    bool ok = false;
    QString error;  // when !ok: a sentence for the user (Russian)
    std::vector<model::ImportedBook> books;
    int contacts = 0;  // contact records read
};

// Reads a backup text. A text without "*" holds no backup (the service's failure answers, an
// empty answer) and is an error, as is a malformed record: a record before the first book
// record, a book or group record without a name field, a contact record with fewer than seven
// fields, a birth date that is neither empty nor YYYY-MM-DD. On any error nothing is returned.
// Records of an unknown kind are skipped; blank text around records is ignored.
ReadResult ReadBackupText(const QString& text);

// Appends every book of `books` to the session as a new book named
// "BK " + DateTimeToText(now) + ": " + its saved name, with its description, groups and
// contacts (model::AddImportedBook: a phone repeated within one list is added once; a phone
// blacklisted anywhere in the session starts blacklisted). Existing books are never changed.
// Returns the number of contacts added. Main thread.
int RestoreBackup(TSession& session, const std::vector<model::ImportedBook>& books,
                  TDateTime now);

// Birth dates in the backup: YYYY-MM-DD (an unknown date, 0, is 1899-12-30).
QString BackupDateText(TDateTime d);
// Reads a birth date: "++" counts as a blank, blanks around are ignored; empty text is an
// unknown date (0). False for anything but a valid YYYY-MM-DD date.
bool BackupDateValue(const QString& text, TDateTime* out);

// Message box lines of the outcomes.
// The save: "0=Успешно сохранены контакты:" and one line per book
// "$000E9A0E=" TAB Name " (" count ");".
QStringList SavedReport(const std::vector<BookTotal>& books);
inline constexpr const char16_t* kSaveFailed =
    u"255=Извините, произошла ошибка при сохранении контактов";
inline constexpr const char16_t* kRestoreFailed =
    u"255=Извините, произошла ошибка при восстановлении контактов";
// "0=Количество восстановленных контактов: " + count.
QString RestoredReport(int count);

}  // namespace backup
