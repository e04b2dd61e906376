#pragma once
// The rows of an import file as contact records: which column holds which data (the column
// choice), how a single full-name column splits into surname, first name and patronymic
// (the name mode), and how many rows at the top are skipped (the row offset).
//
// Pure functions over values: any thread (the import window runs them on a worker over the
// table it read; the merge into the session then runs on the main thread, ContactMerge.h).
#include <QList>
#include <QString>
#include <QStringList>

#include <vector>

#include "model/ContactUpdates.h"
#include "model/DateTime.h"

namespace csvimport {

// Column numbers counted from 1; 0 = no column chosen. The order is the order in which the
// roles take columns: a column chosen for two roles serves only the earlier one.
struct ColumnChoice {
    int phone = 0;
    int firstName = 0;
    int surname = 0;  // with a full-name mode: the column of the whole name
    int patronymic = 0;
    int date = 0;
};

// The name mode: the surname column holds the surname only, or the whole name in one of
// three word orders (the word-order chooser's index).
inline constexpr int kSurnameOnly = 100;
inline constexpr int kNameLastFirstMiddle = 0;  // "Фамилия Имя Отчество"
inline constexpr int kNameFirstMiddleLast = 1;  // "Имя Отчество Фамилия"
inline constexpr int kNameFirstLastMiddle = 2;  // "Имя Фамилия Отчество"

struct ImportChoice {
    ColumnChoice columns;
    int nameMode = kSurnameOnly;
    int rowOffset = 0;  // rows skipped at the top (a negative value counts as 0)
};

// What one row gives. `fields` names the fields the row sets (model::ContactField bits among
// FName, MName, LName, BDate); the others are left as the contact has them. Phon is the
// normalised phone, never empty.
struct ImportRecord {
    QString Phon;
    QString FName;
    QString MName;
    QString LName;
    TDateTime BDate = 0;
    model::ContactFieldMask fields = 0;
};

// The text of a cell for a contact field: every "~" read as a blank, characters <= U+0020
// trimmed at both ends, every double quote removed.
QString CellText(const QString& cell);

// The records of `rows` from the row offset on, in file order, one per row whose phone cell
// normalises (TContact::ClearPhon) to a phone; other rows, and every row when no phone column
// is chosen, give none. Per row:
// - a cell beyond the row's end, or empty after CellText, sets nothing;
// - first name, surname, patronymic: the cell's text; with a full-name mode the surname
//   column's words (split at runs of blanks) go, in the mode's order, to the three name
//   fields: missing words set nothing, words after the third are dropped;
// - date: a valid DD.MM.YYYY date (datetime::TextToDate) sets BDate; anything else nothing;
// - cells are taken from left to right: when two set the same field (a full-name column beside
//   a first-name column), the one further right wins.
std::vector<ImportRecord> BuildRecords(const QList<QStringList>& rows, const ImportChoice& choice);

}  // namespace csvimport
