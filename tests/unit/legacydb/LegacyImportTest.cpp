// The legacy program's database: what its tables become (groups, contacts, blacklist), reading
// real files with libmdb, and putting the result into the session.
#include <cstdlib>

#include "contacts/ImportApply.h"
#include "contacts/legacydb/LegacyImport.h"
#include "model/TMailing.h"
#include "model/TSession.h"
#include "tests/support/ModelBuilders.h"
#include "tests/support/TestSupport.h"

namespace {

using legacydb::LegacyTables;

// The test database files are read from the "mdb" subfolder of the test data folder.
QString MdbPath(const char* name) {
    return testsupport::DataFolder() + QStringLiteral("/mdb/") + QString::fromUtf8(name);
}

// The groups of an imported book, one line each, indented by depth, with their contacts
// "phone|surname|first|patronymic" (and "|ЧС" when blacklisted) below them.
void Describe(const GroupList& groups, int depth, QStringList& lines) {
    // Each nesting level indents by two blanks, and a group's contacts sit two blanks deeper than
    // its name. A non-empty Info is appended in parentheses. Subgroups follow the group's own
    // contacts, so the order of lines mirrors the tree depth-first.
    for (const auto& g : groups) {
        lines << QString(depth * 2, u' ') + g->Name +
                     (g->Info.isEmpty() ? QString() : QStringLiteral(" (") + g->Info + u')');
        for (const auto& c : g->Contacts)
            lines << QString(depth * 2 + 2, u' ') + QStringLiteral("- ") +
                         QStringList{c->Phon, c->LName, c->FName, c->MName}.join(u'|') +
                         (c->Status1 == 1 ? QStringLiteral("|ЧС") : QString());
        Describe(g->SubGroups, depth + 1, lines);
    }
}

// The imported book goes through AddImportedBook into an empty TABook. Tests therefore check the
// groups as the session would hold them, not the raw imported structure.
QStringList Describe(const model::ImportedBook& imported) {
    TABook book;
    model::AddImportedBook(book, imported, {});
    QStringList lines;
    Describe(book.Groups, 0, lines);
    return lines;
}

// Only id, parent id and name are filled; the fourth member keeps its default. C likewise fills
// only the group id, phone and surname.
LegacyTables::Group G(const char* id, const char* parent, const char* name) {
    return {QString::fromUtf8(id), QString::fromUtf8(parent), QString::fromUtf8(name), {}};
}
LegacyTables::Customer C(const char* group, const char* phone, const char* surname) {
    return {QString::fromUtf8(group), QString::fromUtf8(phone), {}, QString::fromUtf8(surname), {}};
}

struct TreeCase {
    const char* name;
    std::vector<LegacyTables::Group> groups;
    QStringList tree;
};

class GroupTree : public ::testing::TestWithParam<TreeCase> {};

// Only groups are given, so the tree alone is under test, with no contacts or blacklist.
TEST_P(GroupTree, placesEveryGroupOnce) {
    LegacyTables t;
    t.groups = GetParam().groups;
    EXPECT_EQ(Describe(legacydb::BuildLegacyImport(t).book), GetParam().tree);
}

// A parent that is empty, not a number or not among the ids puts the group at the top. Group "0"
// is an ordinary group that can have children. In a loop one member rises to the top and the other
// stays below it. A second group with an existing id becomes a separate top-level group, while a
// group with an empty id does not appear.
INSTANTIATE_TEST_SUITE_P(
    Rows, GroupTree,
    ::testing::Values(
        TreeCase{"parent_first", {G("1", "0", "А"), G("2", "1", "Б"), G("3", "2", "В")},
                 {"А", "  Б", "    В"}},
        TreeCase{"children_first",
                 {G("3", "2", "В"), G("2", "1", "Б"), G("1", "0", "А"), G("4", "1", "Г")},
                 {"А", "  Б", "    В", "  Г"}},
        TreeCase{"empty_or_unreadable_parent_is_top_level",
                 {G("1", "", "А"), G("2", "x", "Б"), G("3", "99", "В"), G("0", "", "Ноль"),
                  G("5", "0", "Под нулём")},
                 {"А", "Б", "В", "Ноль", "  Под нулём"}},
        TreeCase{"own_parent_and_loops_go_to_the_top",
                 {G("1", "1", "Сам себе"), G("2", "3", "Петля А"), G("3", "2", "Петля Б"),
                  G("4", "3", "Под петлёй")},
                 {"Сам себе", "Петля Б", "  Петля А", "  Под петлёй"}},
        TreeCase{"repeated_id_the_first_is_the_parent",
                 {G("1", "0", "Первая"), G("1", "0", "Вторая"), G("2", "1", "Дочь"),
                  G("", "0", "Без номера")},
                 {"Первая", "  Дочь", "Вторая"}}),
    [](const auto& info) { return std::string(info.param.name); });

// Customers whose group id is "7" (absent) or empty are the two skipped ones. An empty or
// non-numeric phone still keeps its customer, with an empty phone. Blacklist entries are
// normalised like phones and those that give nothing are dropped, so "916 000 00 05" matches
// "8-916-000-00-05" and is marked.
TEST(BuildLegacyImport, customersGoToTheirGroupsWithNormalisedPhones) {
    LegacyTables t;
    t.groups = {G("1", "0", "А"), G("2", "1", "Б")};
    t.customers = {C("2", "8 (916) 000-00-01", "Первый"), C("1", "", "Без номера"),
                   C("7", "+79160000003", "Нет группы"), C("", "+79160000004", "Пусто"),
                   C("1", "916 000 00 05", "Чёрный"), C("2", "abc", "Не номер")};
    t.blacklist = {"8-916-000-00-05", "мусор", ""};
    const legacydb::LegacyImport imported = legacydb::BuildLegacyImport(t);
    EXPECT_EQ(imported.blacklist, (QSet<QString>{"+79160000005"}));
    EXPECT_EQ(imported.skippedCustomers, 2);
    EXPECT_EQ(Describe(imported.book),
              (QStringList{"А", "  - |Без номера||", "  - +79160000005|Чёрный|||ЧС", "  Б",
                           "    - +79160000001|Первый||", "    - |Не номер||"}));
}

// The file lists a third-level group before its parents. The customer with a null phone is kept
// with an empty phone, and one customer is skipped.
TEST(ReadLegacyImport, readsAChildGroupBeforeItsParentAndANullPhone) {
    const legacydb::LegacyRead read = legacydb::ReadLegacyImport(MdbPath("child-before-parent.mdb"));
    ASSERT_TRUE(read.ok) << read.error.toStdString();
    EXPECT_EQ(read.imported.skippedCustomers, 1);
    EXPECT_EQ(Describe(read.imported.book),
              (QStringList{"Верхняя (ParentRoot пуст)", "  Группа", "    - |Номера|Без|",
                           "    Подгруппа (третий уровень, записан первым)",
                           "      - +79160000001|Белова|Анна|Игоревна", "Вторая верхняя",
                           "  - +79160000004|Чёрный|Олег||ЧС"}));
}

// Each file fails for a different reason, and the error text must contain that reason. A failed
// read always leaves the imported groups and contacts empty.
TEST(ReadLegacyImport, aFileThatCannotBeReadIsAnErrorWithItsReason) {
    struct Case {
        const char* file;
        const char* reason;
    };
    for (const Case& c : {Case{"not-a-database.mdb", "не является базой данных Microsoft Access"},
                          Case{"no-blacklist.mdb", "нет таблицы «BlackList»"},
                          Case{"damaged-usage-map.mdb", "«BlackList» базы данных повреждена"},
                          Case{"damaged-catalog.mdb", "повреждён: его не удалось прочитать"},
                          Case{"missing.mdb", "не найден"}}) {
        const legacydb::LegacyRead read = legacydb::ReadLegacyImport(MdbPath(c.file));
        EXPECT_FALSE(read.ok) << c.file;
        EXPECT_TRUE(read.error.contains(QString::fromUtf8(c.reason))) << read.error.toStdString();
        EXPECT_TRUE(read.imported.book.groups.empty() && read.imported.book.contacts.empty());
    }
}

// libmdb would take its text conversion from the environment; the import reads UTF-8 from
// the file's own code page whatever the environment says.
TEST(ReadLegacyDatabase, ignoresTheEnvironmentsCharacterSets) {
    // The variables name wrong code pages on purpose. They are unset before the assertions, so a
    // failing check cannot leave them set for later tests. Both a Jet3 and a Jet4 file are read,
    // and each must still give the Cyrillic group name.
    qputenv("MDB_JET3_CHARSET", "CP1252");
    qputenv("MDBICONV", "CP1251");
    legacydb::LegacyTables jet3, jet4;
    QString error;
    const bool ok3 = legacydb::ReadLegacyDatabase(MdbPath("small-jet3.mdb"), &jet3, &error);
    const bool ok4 = legacydb::ReadLegacyDatabase(MdbPath("small.mdb"), &jet4, &error);
    qunsetenv("MDB_JET3_CHARSET");
    qunsetenv("MDBICONV");
    ASSERT_TRUE(ok3 && ok4) << error.toStdString();
    ASSERT_EQ(jet3.groups.size(), 3u);
    EXPECT_EQ(jet3.groups[0].NameGroup, "Все клиенты");
    EXPECT_EQ(jet4.groups[0].NameGroup, "Все клиенты");
}

class ApplyLegacy : public ::testing::Test {
protected:
    // The other book holds +79160000004, the phone the database blacklists, and +79160000001,
    // already blacklisted in the session. The mailing holds the same contact object as the book's
    // first entry. Each test then applies the same database read.
    void SetUp() override {
        TABook* other = testsupport::AddBook(session, "Другая");
        other->Contacts.push_back(testsupport::Contact("+79160000004", "Копия"));
        other->Contacts.push_back(
            testsupport::Contact("+79160000001", {.LName = "Уже в ЧС", .Status1 = 1}));
        session.Mailings.push_back(std::make_unique<TMailing>());
        session.Mailings.back()->Contacts.push_back(other->Contacts[0]);
        read = legacydb::ReadLegacyImport(MdbPath("child-before-parent.mdb"));
        ASSERT_TRUE(read.ok);
    }
    TSession session;
    legacydb::LegacyRead read;
};

// A null target makes ApplyLegacyImport append a new book after the existing one.
TEST_F(ApplyLegacy, withoutATargetMakesTheBookAndMarksEveryCopyOfTheBlacklist) {
    const contacts::LegacyApplied applied =
        contacts::ApplyLegacyImport(session, nullptr, read.imported);
    ASSERT_EQ(session.ABooks.size(), 2u);
    EXPECT_EQ(applied.book, session.ABooks[1].get());
    EXPECT_EQ(applied.book->Name, "Контакты из Программы Drobnik");
    EXPECT_EQ(applied.added, 3);
    EXPECT_EQ(applied.blacklisted, 1);
    // The copy in the other book and the mailing's recipient (the same object).
    EXPECT_EQ(session.ABooks[0]->Contacts[0]->Status1, 1);
    // A phone blacklisted in the session starts blacklisted in the imported groups too.
    EXPECT_EQ(applied.book->Groups[0]->SubGroups[0]->SubGroups[0]->Contacts[0]->Status1, 1);
}

// The target is added as the session's second book, so no further book may appear. Imported
// top-level groups follow the book's own group "Своя" in file order.
TEST_F(ApplyLegacy, intoABookAddsTheGroupsAfterItsOwn) {
    TABook* target = testsupport::AddBook(session, "Выбранная");
    testsupport::AddGroup(target->Groups, "Своя");
    const contacts::LegacyApplied applied =
        contacts::ApplyLegacyImport(session, target, read.imported);
    EXPECT_EQ(session.ABooks.size(), 2u);
    EXPECT_EQ(applied.book, target);
    ASSERT_EQ(target->Groups.size(), 3u);
    EXPECT_EQ(target->Groups[0]->Name, "Своя");
    EXPECT_EQ(target->Groups[1]->Name, "Верхняя");
    EXPECT_EQ(target->Groups[2]->Name, "Вторая верхняя");
    // The same database again doubles the groups, each with its contacts.
    EXPECT_EQ(contacts::ApplyLegacyImport(session, target, read.imported).added, 3);
    EXPECT_EQ(target->Groups.size(), 5u);
}

}  // namespace
