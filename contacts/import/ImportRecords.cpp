/*
 * Turns table rows into contact records. FirstRoleWins first settles the column choice so that
 * each column serves one role. BuildRecords then walks the rows from the offset, normalises the
 * phone cell, and applies the name and date cells left to right through Cell, SetName and
 * SetFullName. Each field that is set adds its bit to the record's mask.
 */
#include "contacts/import/ImportRecords.h"

#include <algorithm>
#include <array>

#include "model/TContact.h"
#include "model/TextRules.h"

namespace csvimport {

namespace {

// The choice with every column taken by an earlier role cleared.
ColumnChoice FirstRoleWins(ColumnChoice c) {
    std::array<int*, 5> roles{&c.phone, &c.firstName, &c.surname, &c.patronymic, &c.date};
    // Negative columns become 0, and each role is then cleared if an earlier role holds the same
    // column. For example, phone 2 with surname 2 leaves phone 2 and surname 0.
    for (std::size_t i = 0; i < roles.size(); ++i) {
        if (*roles[i] < 0) *roles[i] = 0;
        for (std::size_t k = 0; k < i && *roles[i] != 0; ++k)
            if (*roles[k] == *roles[i]) *roles[i] = 0;
    }
    return c;
}

// The cell of column `column` (from 1) as CellText, or the empty text when there is none.
QString Cell(const QStringList& row, int column) {
    // Columns count from 1, so 0 (no column) and a column past the end of a short row both give
    // the empty text.
    if (column <= 0 || column > row.size()) return {};
    return CellText(row[column - 1]);
}

void SetName(ImportRecord& r, QString ImportRecord::*field, model::ContactField bit,
             const QString& value) {
    // An empty value leaves both the field and its bit as they were, so an empty cell never clears
    // what an earlier cell set.
    if (value.isEmpty()) return;
    r.*field = value;
    r.fields |= bit;
}

// The words of a name: runs of characters above U+0020.
QStringList Words(const QString& name) {
    QStringList words;
    qsizetype start = -1;
    // The loop runs one step past the end so that a word reaching the end of the name is closed
    // too.
    for (qsizetype i = 0; i <= name.size(); ++i) {
        const bool blank = i == name.size() || name[i].unicode() <= u' ';
        if (blank && start >= 0) {
            words.append(name.mid(start, i - start));
            start = -1;
        } else if (!blank && start < 0) {
            start = i;
        }
    }
    return words;
}

void SetFullName(ImportRecord& r, const QString& name, int mode) {
    using Field = QString ImportRecord::*;
    struct Slot {
        Field field;
        model::ContactField bit;
    };
    const Slot last{&ImportRecord::LName, model::kFieldLName};
    const Slot first{&ImportRecord::FName, model::kFieldFName};
    const Slot middle{&ImportRecord::MName, model::kFieldMName};
    // The default order is surname, first name, patronymic. With kNameFirstLastMiddle and "x y z",
    // the record gets FName x, LName y and MName z.
    std::array<Slot, 3> order{last, first, middle};
    if (mode == kNameFirstMiddleLast)
        order = {first, middle, last};
    else if (mode == kNameFirstLastMiddle)
        order = {first, last, middle};
    const QStringList words = Words(name);
    for (qsizetype i = 0; i < std::min<qsizetype>(words.size(), 3); ++i)
        SetName(r, order[static_cast<std::size_t>(i)].field, order[static_cast<std::size_t>(i)].bit,
                words[i]);
}

}  // namespace

QString CellText(const QString& cell) {
    QString t = cell;
    // Tildes become blanks before trimming, so a leading or trailing ~ is trimmed away as well.
    t.replace(u'~', u' ');
    t = text::Trim(t);
    t.remove(u'"');
    return t;
}

std::vector<ImportRecord> BuildRecords(const QList<QStringList>& rows, const ImportChoice& choice) {
    std::vector<ImportRecord> records;
    const ColumnChoice c = FirstRoleWins(choice.columns);
    // Without a phone column no row can give a record.
    if (c.phone == 0) return records;
    // The name and date cells are taken from left to right, so when two of them set the same
    // field (a full name beside a first-name column) the one further right wins.
    enum Role { kFirst, kName, kMiddle, kDate };
    std::vector<std::pair<int, Role>> cells;
    for (auto [column, role] : {std::pair{c.firstName, kFirst}, std::pair{c.surname, kName},
                                std::pair{c.patronymic, kMiddle}, std::pair{c.date, kDate}})
        if (column > 0) cells.emplace_back(column, role);
    // The pairs sort by column. After FirstRoleWins the chosen columns are distinct, so the role
    // never decides the order.
    std::sort(cells.begin(), cells.end());
    const qsizetype from = std::max(choice.rowOffset, 0);
    if (from < rows.size()) records.reserve(static_cast<std::size_t>(rows.size() - from));
    for (qsizetype i = from; i < rows.size(); ++i) {
        const QStringList& row = rows[i];
        ImportRecord r;
        r.Phon = TContact::ClearPhon(Cell(row, c.phone));
        // A row whose phone normalises to empty gives no record at all, whatever its other cells
        // hold.
        if (r.Phon.isEmpty()) continue;
        for (const auto& [column, role] : cells) {
            const QString cell = Cell(row, column);
            switch (role) {
                case kFirst:
                    SetName(r, &ImportRecord::FName, model::kFieldFName, cell);
                    break;
                case kName:
                    if (choice.nameMode == kSurnameOnly)
                        SetName(r, &ImportRecord::LName, model::kFieldLName, cell);
                    else
                        SetFullName(r, cell, choice.nameMode);
                    break;
                case kMiddle:
                    SetName(r, &ImportRecord::MName, model::kFieldMName, cell);
                    break;
                case kDate:
                    // A date that does not parse leaves the kFieldBDate bit unset.
                    if (!cell.isEmpty() && datetime::TextToDate(cell, &r.BDate))
                        r.fields |= model::kFieldBDate;
                    break;
            }
        }
        records.push_back(std::move(r));
    }
    return records;
}

}  // namespace csvimport
