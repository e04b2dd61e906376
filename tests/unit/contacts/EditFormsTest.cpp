// Field filters, proposed names and the save steps of the book, group and contact dialogs.
#include "contacts/EditForms.h"
#include "model/TSession.h"
#include "tests/support/ModelBuilders.h"
#include "tests/support/TestSupport.h"

namespace {

using namespace contacts;

using testsupport::AddBook;
using testsupport::AddGroup;
using testsupport::Contact;

// One row of the number-field table: the raw typed text, the digits kept from it, the indicator
// value and the look those digits are classed as.
struct PhoneCase {
    const char* name;
    QString typed;
    QString digits;
    int indicator;
    PhoneLook look;
};
class NumberField : public ::testing::TestWithParam<PhoneCase> {};
TEST_P(NumberField, keepsDigitsOfFirstTenCharacters) {
    const QString d = PhoneDigits(GetParam().typed);
    EXPECT_EQ(d, GetParam().digits);
    EXPECT_EQ(PhoneIndicator(d), GetParam().indicator);
    EXPECT_EQ(PhoneLookOf(d), GetParam().look);
}
// In every row the indicator is the digit count plus one: 6 digits give 7, 10 give 11, none give
// 1. In the formatted row only the first ten characters, "8 (900) 123", are read, which yields
// 890012. The trimmed row shows that trimming comes before the ten-character cut, and the
// eleven-digit row loses its last digit.
INSTANTIATE_TEST_SUITE_P(
    Cases, NumberField,
    ::testing::Values(
        PhoneCase{"pasted_formatted", "8 (900) 123-45-67", "890012", 7, PhoneLook::Incomplete},
        PhoneCase{"mobile", "9001234567", "9001234567", 11, PhoneLook::Mobile},
        PhoneCase{"landline", "3952123456", "3952123456", 11, PhoneLook::Landline},
        PhoneCase{"trimmed_first", "  9001234567  ", "9001234567", 11, PhoneLook::Mobile},
        PhoneCase{"eleventh_digit_dropped", "90012345678", "9001234567", 11, PhoneLook::Mobile},
        PhoneCase{"empty", "", "", 1, PhoneLook::Incomplete},
        PhoneCase{"letters_only", "abc", "", 1, PhoneLook::Incomplete}),
    [](const auto& i) { return std::string(i.param.name); });

// EmailCharacters keeps Latin letters, digits and the characters '.', '@', '-' and '_'. The
// Cyrillic word, '+', the space and '!' are dropped. PhoneColor maps each look to a fixed value,
// and the test pins those exact numbers.
TEST(FieldFilters, percentAndEmailCharacters) {
    EXPECT_EQ(WithoutPercent("Ива%нов%"), "Иванов");
    EXPECT_EQ(EmailCharacters("Иван.ivanov+1 @mail-box_2.ru!"), ".ivanov1@mail-box_2.ru");
    EXPECT_EQ(PhoneColor(PhoneLook::Incomplete), 0x0000FF);
    EXPECT_EQ(PhoneColor(PhoneLook::Mobile), 0x008000);
    EXPECT_EQ(PhoneColor(PhoneLook::Landline), 0x004080FF);
}

TEST(Proposals, bookAndGroupNamesCountTheParent) {
    TSession s;
    // The expected name is spliced together with QChar(u'c'), a Latin letter, so the comparison
    // holds only if ProposedBookName produces that same character in the word.
    EXPECT_EQ(ProposedBookName(s), QString::fromUtf8("Новая адре") + QChar(u'c') + "ная книга 0");
    TABook* a = AddBook(s, "A");
    AddBook(s, "B");
    // With no books the number is 0 and with two it is 2, so the number follows the count of books
    // the session holds.
    EXPECT_EQ(ProposedBookName(s), QString::fromUtf8("Новая адреcная книга 2"));
    TGroup* g = AddGroup(a->Groups, "G");
    AddGroup(g->SubGroups, "S1");
    AddGroup(g->SubGroups, "S2");
    // Group proposals count the children of the given parent: book A has one top-level group,
    // giving 1, and G has two subgroups, giving 2.
    EXPECT_EQ(ProposedGroupName(a, nullptr), "Новая группа 1");
    EXPECT_EQ(ProposedGroupName(a, g), "Новая группа 2");
}

TEST(Proposals, numberFieldOfStoredPhone) {
    // A stored phone with a leading 7, with or without +, loses it in the field, while one
    // starting with another digit is shown whole. PhoneOfNumberField trims the field and prefixes
    // it with +7.
    EXPECT_EQ(NumberFieldOf("+79001234567"), "9001234567");
    EXPECT_EQ(NumberFieldOf("79001234567"), "9001234567");
    EXPECT_EQ(NumberFieldOf("38050123456"), "38050123456");
    EXPECT_EQ(PhoneOfNumberField(" 9001234567 "), "+79001234567");
}

TEST(BookSave, createEditAndDuplicates) {
    TSession s;
    AddBook(s, "Клиенты");
    auto fresh = std::make_unique<TABook>();
    // A name of spaces only is refused and sets focusName. Each message carries a numeric prefix
    // before '=', and the test pins that prefix as well.
    SaveOutcome r = CreateBook(s, fresh, "   ", "");
    EXPECT_FALSE(r.saved);
    EXPECT_TRUE(r.focusName);
    EXPECT_EQ(r.message, "0=Необходимо задать имя адресной книги");
    // The duplicate check compares the trimmed name, so " Клиенты " collides with the existing
    // book.
    r = CreateBook(s, fresh, " Клиенты ", "");
    EXPECT_FALSE(r.saved);
    EXPECT_EQ(r.message, "0=Адресная книга с таким именем уже существует");
    // After the refusals fresh still holds the book; it is emptied only once a save succeeds and
    // the session takes ownership.
    ASSERT_TRUE(fresh);
    r = CreateBook(s, fresh, " Поставщики ", " описание ");
    EXPECT_TRUE(r.saved);
    EXPECT_FALSE(fresh);
    ASSERT_EQ(s.ABooks.size(), 2u);
    EXPECT_EQ(s.ABooks[1]->Name, "Поставщики");
    // Both the name and the description are stored trimmed.
    EXPECT_EQ(s.ABooks[1]->Info, "описание");

    TABook& second = *s.ABooks[1];
    // The index passed is the book's own position, so keeping its own name does not count as a
    // duplicate, while taking the other book's name is refused and leaves the name unchanged.
    EXPECT_TRUE(EditBook(s, second, 1, "Поставщики", "новое").saved);  // its own name
    EXPECT_EQ(second.Info, "новое");
    r = EditBook(s, second, 1, "Клиенты", "");
    EXPECT_FALSE(r.saved);
    EXPECT_EQ(second.Name, "Поставщики");
}

TEST(GroupSave, uniquePerParentOnly) {
    TSession s;
    TABook* a = AddBook(s, "A");
    TABook* b = AddBook(s, "B");
    TGroup* ga = AddGroup(a->Groups, "Друзья");
    auto g = std::make_unique<TGroup>();
    // Group names need to be unique only among siblings. The refusal here also sets picture to 2,
    // and g is reused afterwards, which works only because a refused create leaves it with the
    // caller.
    SaveOutcome r = CreateGroup(a, nullptr, g, "Друзья", "");
    EXPECT_FALSE(r.saved);
    EXPECT_EQ(r.message, "255=Группа с таким именем уже существует");
    EXPECT_EQ(r.picture, 2);
    EXPECT_TRUE(CreateGroup(b, nullptr, g, "Друзья", "").saved);  // another parent
    auto sub = std::make_unique<TGroup>();
    EXPECT_TRUE(CreateGroup(a, ga, sub, "Друзья", "").saved);  // a subgroup of the namesake
    EXPECT_EQ(ga->SubGroups.size(), 1u);
    EXPECT_EQ(CreateGroup(a, nullptr, sub, " ", "").message, "0=Необходимо задать имя группы");

    TGroup* other = AddGroup(a->Groups, "Семья");
    // ParentListOf finds the list that holds a group, both at the top level and among subgroups.
    ASSERT_EQ(ParentListOf(s, *other), &a->Groups);
    ASSERT_EQ(ParentListOf(s, *ga->SubGroups[0]), &ga->SubGroups);
    // Renaming to a sibling's name is refused; keeping its own name or choosing a free one is
    // accepted.
    EXPECT_FALSE(EditGroup(a->Groups, *other, "Друзья", "").saved);
    EXPECT_TRUE(EditGroup(a->Groups, *other, "Семья", "x").saved);
    EXPECT_TRUE(EditGroup(a->Groups, *other, "Родные", "").saved);
    EXPECT_EQ(other->Name, "Родные");
}

TEST(ContactSave, createTrimsChecksLengthAndDuplicates) {
    TSession s;
    TABook* a = AddBook(s, "A");
    a->Contacts.push_back(Contact("+79001111111"));
    ContactFields f;
    // Nine typed digits fail the length check. The next number becomes +79001111111, the phone A
    // already holds, and is refused as a duplicate.
    f.number = "900123456";
    auto c = std::make_shared<TContact>();
    SaveOutcome r = CreateContact(s, a->Contacts, c, f);
    EXPECT_FALSE(r.saved);
    EXPECT_TRUE(r.focusName);
    EXPECT_EQ(r.message, "0=Номер телефона должен быть не короче 11 цифр");
    f.number = "9001111111";
    EXPECT_EQ(CreateContact(s, a->Contacts, c, f).message,
              "0=Контакт с таким номером телефона уже существует");
    // The fields are, in order: number, first name, middle name, last name, e-mail, note and birth
    // date. Creating a contact trims every text field, and the same shared pointer c is appended
    // to the list.
    f = {"9001234567", " Иван ", " Ив ", " Иванов ", " a@b.ru ", " инфо ", 45000};
    ASSERT_TRUE(CreateContact(s, a->Contacts, c, f).saved);
    ASSERT_EQ(a->Contacts.size(), 2u);
    EXPECT_EQ(a->Contacts[1], c);
    EXPECT_EQ(c->Phon, "+79001234567");
    EXPECT_EQ(c->FName, "Иван");
    EXPECT_EQ(c->MName, "Ив");
    EXPECT_EQ(c->LName, "Иванов");
    EXPECT_EQ(c->EMail, "a@b.ru");
    EXPECT_EQ(c->Info, "инфо");
    EXPECT_EQ(c->BDate, 45000);
    EXPECT_EQ(c->Status1, 0);
}

// The blacklist mark is looked up across the whole session, including mailing recipients, and not
// only in the book the contact goes into. A number that nowhere carries the mark starts at 0.
TEST(ContactSave, newContactWithBlacklistedNumberStartsBlacklisted) {
    TSession s;
    TABook* a = AddBook(s, "A");
    TABook* b = AddBook(s, "B");
    s.Mailings.push_back(std::make_unique<TMailing>());
    auto listed = Contact("+79001234567");
    listed->Status1 = 1;
    s.Mailings[0]->Contacts.push_back(listed);  // blacklisted only as a recipient
    ContactFields f;
    f.number = "9001234567";
    auto c = std::make_shared<TContact>();
    ASSERT_TRUE(CreateContact(s, b->Contacts, c, f).saved);
    EXPECT_EQ(c->Status1, 1);
    f.number = "9007654321";
    auto d = std::make_shared<TContact>();
    ASSERT_TRUE(CreateContact(s, a->Contacts, d, f).saved);
    EXPECT_EQ(d->Status1, 0);
}

TEST(ContactSave, editKeepsOwnNumberRefusesAnotherAndCascades) {
    TSession s;
    TABook* a = AddBook(s, "A");
    TGroup* g = AddGroup(a->Groups, "G");
    auto c = Contact("+79001111111", "Старая");
    a->Contacts.push_back(c);
    a->Contacts.push_back(Contact("+79002222222"));
    auto copy = Contact("+79003333333");  // the group's copy after the number change
    g->Contacts.push_back(copy);
    s.Mailings.push_back(std::make_unique<TMailing>());
    auto recipient = Contact("+79001111111", "Старая");
    s.Mailings[0]->Contacts.push_back(recipient);

    ContactFields f;
    f.number = "9002222222";
    EXPECT_EQ(EditContact(s, a->Contacts, 0, *c, f).message,
              "0=Контакт с таким номером телефона уже существует");
    EXPECT_EQ(c->Phon, "+79001111111");

    // Unlike creating a contact, editing stores names exactly as typed, spaces included.
    f = {"9001111111", " Иван ", "", " Новая ", "", "", 0};
    ASSERT_TRUE(EditContact(s, a->Contacts, 0, *c, f).saved);
    EXPECT_EQ(c->LName, " Новая ");  // edit takes names as typed
    EXPECT_EQ(c->FName, " Иван ");

    f.number = "9003333333";
    QString old;
    // A number change reports the old phone through the out parameter. The cascade goes by phone:
    // the group's contact, which already holds the new number, takes the new names, and the
    // recipient with the old number takes both the new number and the new names.
    ASSERT_TRUE(EditContact(s, a->Contacts, 0, *c, f, &old).saved);
    EXPECT_EQ(old, "+79001111111");
    EXPECT_EQ(copy->LName, " Новая ");           // the cascade reached the group's copy
    EXPECT_EQ(recipient->Phon, "+79003333333");  // the mailing took the new number
    EXPECT_EQ(recipient->LName, " Новая ");
}

}  // namespace
