// Rows of an import file as contact records: roles, name modes, offset, cells.
#include "contacts/import/CsvReader.h"
#include "contacts/import/ImportRecords.h"
#include "tests/support/TestSupport.h"

namespace {

using csvimport::BuildRecords;
using csvimport::ImportChoice;
using csvimport::ImportRecord;
using Rows = QList<QStringList>;

// What a record sets, as "field=value" texts, to compare in one go.
QStringList Set(const ImportRecord& r) {
    QStringList s{"Phon=" + r.Phon};
    if (r.fields & model::kFieldLName) s << "LName=" + r.LName;
    if (r.fields & model::kFieldFName) s << "FName=" + r.FName;
    if (r.fields & model::kFieldMName) s << "MName=" + r.MName;
    if (r.fields & model::kFieldBDate) s << "BDate=" + datetime::DateToText(r.BDate);
    return s;
}

QList<QStringList> SetOf(const Rows& rows, const ImportChoice& choice) {
    QList<QStringList> out;
    for (const ImportRecord& r : BuildRecords(rows, choice)) out << Set(r);
    return out;
}

// Column numbers count from 1: phone = 2 picks "89001234567", the second cell. The expected phone
// shows a leading 8 turned into +7. The surname column holds the whole name and is split by the
// mode into three fields.
TEST(BuildRecords, fullNameInOneColumnBeforeThePhone) {
    const ImportChoice choice{.columns = {.phone = 2, .surname = 1},
                              .nameMode = csvimport::kNameLastFirstMiddle};
    EXPECT_EQ(SetOf({{"Иванов Иван Иванович", "89001234567"}}, choice),
              (QList<QStringList>{
                  {"Phon=+79001234567", "LName=Иванов", "FName=Иван", "MName=Иванович"}}));
}

// One way of splitting the name column. `mode` is passed to ImportChoice::nameMode as a raw
// number, and `set` is compared with the record's fields after its phone.
struct NameCase {
    const char* name;
    int mode;
    QString cell;
    QStringList set;  // besides the phone
};

class NameModes : public ::testing::TestWithParam<NameCase> {};

// The phone sits in column 1 and the name cell in column 2. Only one row is read, so exactly one
// record is required before its phone entry is dropped with mid(1).
TEST_P(NameModes, splitTheNameColumn) {
    const ImportChoice choice{.columns = {.phone = 1, .surname = 2}, .nameMode = GetParam().mode};
    const QList<QStringList> got = SetOf({{"9001234567", GetParam().cell}}, choice);
    ASSERT_EQ(got.size(), 1);
    EXPECT_EQ(got[0].mid(1), GetParam().set);
}

// Mode 0 expects surname, first name, patronymic in that order, and mode 100 keeps the whole cell
// as the surname. Extra words and runs of blanks or tabs do not add fields. A blank-only cell sets
// no name field at all.
INSTANTIATE_TEST_SUITE_P(
    Import, NameModes,
    ::testing::Values(
        NameCase{"surname_only_keeps_every_word", 100, "Иванов-Петров мл", {"LName=Иванов-Петров мл"}},
        NameCase{"last_first_middle", 0, "А Б В", {"LName=А", "FName=Б", "MName=В"}},
        NameCase{"first_middle_last", 1, "А Б В", {"LName=В", "FName=А", "MName=Б"}},
        NameCase{"first_last_middle", 2, "А Б В", {"LName=Б", "FName=А", "MName=В"}},
        NameCase{"two_words_leave_the_third_field", 1, "Иван Иванович",
                 {"FName=Иван", "MName=Иванович"}},
        NameCase{"fourth_word_dropped_runs_of_blanks_split_once", 0, " А  Б\tВ Г ",
                 {"LName=А", "FName=Б", "MName=В"}},
        NameCase{"tilde_reads_as_blank", 0, "А~Б", {"LName=А", "FName=Б"}},
        NameCase{"empty_cell_sets_nothing", 0, "  ", {}}),
    [](const auto& i) { return std::string(i.param.name); });

// The header's phone cell "Телефон" gives no phone, so with offset 0 that row yields no record and
// the result matches offset 1. An offset of 5 lies past both rows and leaves nothing.
TEST(BuildRecords, rowOffsetSkipsTheHeaderAndAHeaderWithoutOffsetIsDropped) {
    const Rows rows{{"Телефон", "Фамилия"}, {"89001234567", "Иванов"}};
    const ImportChoice skip{.columns = {.phone = 1, .surname = 2}, .rowOffset = 1};
    EXPECT_EQ(SetOf(rows, skip), (QList<QStringList>{{"Phon=+79001234567", "LName=Иванов"}}));
    ImportChoice all = skip;
    all.rowOffset = 0;
    EXPECT_EQ(SetOf(rows, all), SetOf(rows, skip));
    all.rowOffset = 5;
    EXPECT_TRUE(BuildRecords(rows, all).empty());
}

// Column 2's date role is also ignored, so "31.12.1980" lands in LName and no BDate is set.
TEST(BuildRecords, aColumnServesOnlyItsFirstRole) {
    // Column 1 chosen as phone and as first name: phone only. Column 2 as surname and date.
    const ImportChoice choice{.columns = {.phone = 1, .firstName = 1, .surname = 2, .date = 2}};
    EXPECT_EQ(SetOf({{"89001234567", "31.12.1980"}}, choice),
              (QList<QStringList>{{"Phon=+79001234567", "LName=31.12.1980"}}));
}

// ReadRows splits on ";" and turns the doubled quotes inside a quoted cell into single ones.
// BuildRecords then drops the quotes, reads "~" as a blank and trims. So " Иван \"Ваня\" " becomes
// "Иван Ваня", and "+7 900 123-45-67" becomes +79001234567.
TEST(BuildRecords, cellsLoseQuotesTildesAndOuterBlanks) {
    const ImportChoice choice{.columns = {.phone = 1, .firstName = 2, .surname = 3}};
    const Rows rows = csvimport::ReadRows(u"+7 900 123-45-67;\" Иван \"\"Ваня\"\" \";Мамин~Сибиряк");
    ASSERT_EQ(rows, (Rows{{"+7 900 123-45-67", " Иван \"Ваня\" ", "Мамин~Сибиряк"}}));
    EXPECT_EQ(SetOf(rows, choice),
              (QList<QStringList>{
                  {"Phon=+79001234567", "LName=Мамин Сибиряк", "FName=Иван Ваня"}}));
}

// "нет" is not a date, so Петров gets no BDate. Row 3 reaches only columns 1 and 2, so only the
// first name is set. Row 4 has no column 2 and row 5's phone "123" normalises to nothing; neither
// yields a record.
TEST(BuildRecords, datesAndRowsShorterThanTheChosenColumns) {
    const ImportChoice choice{.columns = {.phone = 2, .firstName = 1, .surname = 3, .date = 4}};
    EXPECT_EQ(SetOf({{"Иван", "89001234567", "Иванов", "31.12.1980"},
                     {"Пётр", "89001234568", "Петров", "нет"},
                     {"Анна", "89001234569"},      // shorter: the phone and what it reaches
                     {"Нет телефона"},             // shorter than the phone column: no record
                     {"Олег", "123", "Короткий"}}, // the phone normalises to nothing
                    choice),
              (QList<QStringList>{
                  {"Phon=+79001234567", "LName=Иванов", "FName=Иван", "BDate=31.12.1980"},
                  {"Phon=+79001234568", "LName=Петров", "FName=Пётр"},
                  {"Phon=+79001234569", "FName=Анна"}}));
}

// In the first row the split of column 1 sets FName=Иван and the first-name column 3 then replaces
// it with Ваня. When the columns are swapped, the split of column 3 overrides column 1's Ваня.
TEST(BuildRecords, theNameCellFurtherRightWins) {
    // A full name in column 1 and a first-name column 3 (chosen before the option was on).
    ImportChoice choice{.columns = {.phone = 2, .firstName = 3, .surname = 1},
                        .nameMode = csvimport::kNameLastFirstMiddle};
    EXPECT_EQ(SetOf({{"Иванов Иван", "89001234567", "Ваня"}}, choice),
              (QList<QStringList>{{"Phon=+79001234567", "LName=Иванов", "FName=Ваня"}}));
    // The same name cell to the right of the phone and the first-name cell.
    choice.columns = {.phone = 2, .firstName = 1, .surname = 3};
    EXPECT_EQ(SetOf({{"Ваня", "89001234567", "Иванов Иван"}}, choice),
              (QList<QStringList>{{"Phon=+79001234567", "LName=Иванов", "FName=Иван"}}));
}

// A row whose only cell looks like a phone still gives nothing when no phone column is chosen.
TEST(BuildRecords, nothingWithoutAPhoneColumn) {
    const ImportChoice choice{.columns = {.surname = 1}};
    EXPECT_TRUE(BuildRecords({{"89001234567"}}, choice).empty());
}

}  // namespace
