// Texts, icons, list rows and information panel lines of books, groups and contacts.
#include "contacts/Presentation.h"
#include "model/TABook.h"
#include "model/TMailing.h"
#include "tests/support/ModelBuilders.h"
#include "tests/support/TestSupport.h"

namespace {

using testsupport::AddGroup;
using testsupport::Contact;

// One row of the icon table: the phone, Status, Status1 and the expected image index.
struct IconCase {
    const char* name;
    QString phon;
    int status;
    int status1;
    int icon;
};
class ContactIcon : public ::testing::TestWithParam<IconCase> {};
TEST_P(ContactIcon, followsTheRule) {
    TContact c;
    c.Phon = GetParam().phon;
    c.Status = GetParam().status;
    c.Status1 = GetParam().status1;
    EXPECT_EQ(contacts::ContactImage(c), GetParam().icon);
}
// The cases pin these rules: Status1 of 1 gives icon 4 whatever the phone or Status. Otherwise a
// phone starting with +79 gives 40, or 57 when Status is -1. Every other phone, including 89…, 99…
// and an empty one, gives 49, or 58 when Status is -1. A Status of 2 counts as normal.
INSTANTIATE_TEST_SUITE_P(
    Rule, ContactIcon,
    ::testing::Values(IconCase{"mobile", "+79001234567", 0, 0, 40},
                      IconCase{"mobile_failed", "+79001234567", -1, 0, 57},
                      IconCase{"city_code", "+73952123456", 0, 0, 49},
                      IconCase{"city_code_failed", "+73952123456", -1, 0, 58},
                      IconCase{"eight_nine_is_not_mobile", "89001234567", 0, 0, 49},
                      IconCase{"nine_first_is_not_mobile", "99901234567", 0, 0, 49},
                      IconCase{"blacklisted_wins", "+79001234567", -1, 1, 4},
                      IconCase{"blacklisted_landline", "+73952123456", 0, 1, 4},
                      IconCase{"other_status_is_normal", "+79001234567", 2, 0, 40},
                      IconCase{"empty", "", 0, 0, 49}),
    [](const auto& i) { return std::string(i.param.name); });

// Surname, name and patronymic are joined with single spaces and the result is trimmed at both
// ends. A missing middle part therefore leaves a double space, while missing outer parts leave
// none.
TEST(FullName, joinsSurnameNameAndPatronymicTrimmed) {
    EXPECT_EQ(contacts::FullName(
                  *Contact("1", {.LName = "Иванов", .FName = "Иван", .MName = "Иванович"})),
              "Иванов Иван Иванович");
    EXPECT_EQ(contacts::FullName(*Contact("1", {.FName = "Иван"})), "Иван");
    EXPECT_EQ(contacts::FullName(*Contact("1", "Иванов")), "Иванов");
    EXPECT_EQ(contacts::FullName(*Contact("1", {.LName = "Иванов", .MName = "Петрович"})),
              "Иванов  Петрович");
    EXPECT_EQ(contacts::FullName(*Contact("1")), "");
}

TEST(ListRows, modesGiveTheirColumnsAndIcons) {
    auto c = Contact("+79001234567", {.LName = "Иванов", .FName = "Иван"});
    c->EMail = "ivan@example.org";
    c->Status = -1;
    // Modes 0, 2 and 7 give the phone with the full name. Mode 3 adds Status as text, and mode 4
    // puts the e-mail before the name. Mode 5 makes the e-mail the caption and shows icon 49 even
    // though the failed mobile gives 57 in the other modes.
    struct Case {
        int N;
        QString caption;
        QStringList subItems;
        int icon;
    } cases[] = {
        {2, "+79001234567", {"Иванов Иван"}, 57},
        {0, "+79001234567", {"Иванов Иван"}, 57},
        {7, "+79001234567", {"Иванов Иван"}, 57},
        {3, "+79001234567", {"Иванов Иван", "-1"}, 57},
        {4, "+79001234567", {"ivan@example.org", "Иванов Иван"}, 57},
        {5, "ivan@example.org", {"Иванов Иван"}, 49},
    };
    for (const auto& k : cases) {
        const contacts::ListRow row = contacts::ListRowOf(*c, k.N);
        EXPECT_EQ(row.caption, k.caption) << k.N;
        EXPECT_EQ(row.subItems, k.subItems) << k.N;
        EXPECT_EQ(row.imageIndex, k.icon) << k.N;
    }
    // In mode 5 a blank e-mail gives a placeholder caption and icon 4, while a padded e-mail is
    // shown trimmed.
    c->EMail = "   ";
    const contacts::ListRow none = contacts::ListRowOf(*c, 5);
    EXPECT_EQ(none.caption, "не определен");
    EXPECT_EQ(none.imageIndex, 4);
    c->EMail = "  a@b.c ";
    EXPECT_EQ(contacts::ListRowOf(*c, 5).caption, "a@b.c");
}

// Counts add up the contacts of a node and of all its descendants: the book holds 0 of its own,
// plus 5, plus 7, giving 12. The phones in g and sub overlap and are still counted separately.
TEST(NodeText, countsContactsAtEveryDepth) {
    TABook book;
    book.Name = "Клиенты";
    TGroup* g = AddGroup(book.Groups, "Опт");
    TGroup* sub = AddGroup(g->SubGroups, "Москва");
    for (int i = 0; i < 5; ++i) g->Contacts.push_back(Contact(QString::number(i)));
    for (int i = 0; i < 7; ++i) sub->Contacts.push_back(Contact(QString::number(i)));
    EXPECT_EQ(contacts::NodeText(book), "Клиенты (12)");
    EXPECT_EQ(contacts::NodeText(*g), "Опт (12)");
    EXPECT_EQ(contacts::NodeText(*sub), "Москва (7)");
    EXPECT_EQ(contacts::NodeText("Рассылки", 0), "Рассылки (0)");
}

// Reduces the laid-out lines to their texts, so one comparison checks the content and the order of
// the lines.
QStringList Texts(const QList<contacts::InfoLine>& lines) {
    QStringList t;
    for (const auto& l : lines) t << l.text;
    return t;
}

TEST(InfoLayout, bookWithoutGroupsShowsPlaceholder) {
    TABook book;
    book.Name = "Друзья";
    book.Contacts.push_back(Contact("+79001234567"));
    const auto lines = contacts::InfoLayout(contacts::InfoOf(book, 0, nullptr), 10, 300);
    EXPECT_EQ(Texts(lines), (QStringList{"Имя адресной книги: ", "Друзья", "Контактов: ", "1",
                                         "Группы: ", "сведений нет"}));
    using R = contacts::LineRole;
    // With left 10 and width 300, headings sit at 10 with width 270 and values at 15 with width
    // 270. The contact count sits beside its heading instead, at 110 with width 170: the heading
    // is 100 wide, and 110 + 170 ends at 280, like the other lines.
    const std::pair<int, int> geometry[] = {{10, 270},  {15, 270}, {10, 100},
                                            {110, 170}, {10, 270}, {15, 270}};
    const R roles[] = {R::Heading, R::Value, R::Heading, R::Value, R::Heading, R::Placeholder};
    for (int i = 0; i < lines.size(); ++i) {
        EXPECT_EQ(lines[i].left, geometry[i].first) << i;
        EXPECT_EQ(lines[i].width, geometry[i].second) << i;
        EXPECT_EQ(lines[i].role, roles[i]) << i;
        EXPECT_EQ(lines[i].besidePrevious, i == 3) << i;
    }
}

TEST(InfoLayout, groupWithSelectionsAndSubgroups) {
    TGroup group;
    group.Name = "Опт";
    group.Contacts.push_back(Contact("+79000000001"));
    group.Contacts.back()->Field_1 = true;
    TGroup* a = AddGroup(group.SubGroups, "Москва");
    a->Contacts.push_back(Contact("+79000000002"));
    a->Contacts.back()->Field_1 = true;
    a->Contacts.push_back(Contact("+79000000003"));
    AddGroup(group.SubGroups, "Тула");

    // With mode 2 a Selection heading and a value appear. The value, 2, counts the checked
    // contacts of the group and its subgroups together. Each subgroup line shows its own total.
    auto lines = contacts::InfoLayout(contacts::InfoOf(group, 2, nullptr), 10, 300);
    EXPECT_EQ(Texts(lines), (QStringList{"Имя группы: ", "Опт", "Контактов: ", "3", "Выбрано: ",
                                         "2", "Подгруппы: ", "Москва (2)", "Тула (0)"}));
    EXPECT_EQ(lines[4].role, contacts::LineRole::Selection);
    EXPECT_EQ(lines[4].left, 15);
    EXPECT_TRUE(lines[5].besidePrevious);
    EXPECT_EQ(lines[7].role, contacts::LineRole::Group);

    TMailing mailing;
    mailing.Contacts.push_back(a->Contacts[1]);  // shares the contact object
    mailing.Contacts.push_back(group.Contacts[0]);
    // With a mailing given, each subgroup line shows its total and then how many of its contacts
    // the mailing holds: Москва has 2, and the mailing holds one of them.
    lines = contacts::InfoLayout(contacts::InfoOf(group, 1, &mailing), 10, 300);
    EXPECT_EQ(lines[5].text, "2");
    EXPECT_EQ(lines[7].text, "Москва (2 / 1)");
    EXPECT_EQ(lines[8].text, "Тула (0 / 0)");
    lines = contacts::InfoLayout(contacts::InfoOf(group, 0, nullptr), 10, 300);
    // Mode 0 drops the Selection heading and its value, leaving seven lines.
    EXPECT_EQ(lines.size(), 7);
}

}  // namespace
