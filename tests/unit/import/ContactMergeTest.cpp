// Importing rows into a book or group: new and known phones, the other copies, recipients.
#include "contacts/import/ContactMerge.h"
#include "contacts/import/ImportDestinations.h"
#include "model/TSession.h"
#include "tests/support/ModelBuilders.h"
#include "tests/support/TestSupport.h"

namespace {

using csvimport::ImportChoice;
using csvimport::LoadFromExcel_V2;
using csvimport::MergeResult;
using testsupport::AddBook;
using testsupport::AddGroup;
using testsupport::Contact;
using Rows = QList<QStringList>;

// Phone; surname; first name; patronymic; date, after a header line.
const ImportChoice kChoice{
    .columns = {.phone = 1, .firstName = 3, .surname = 2, .patronymic = 4, .date = 5},
    .rowOffset = 1};
// Header row skipped through rowOffset 1. In kChoice, column numbers count from 1: phone=1 reads
// "Телефон", the first field.
const QStringList kHeader{"Телефон", "Фамилия", "Имя", "Отчество", "Дата"};

// A contact with everything a file never carries.
ContactPtr Rich(const QString& phon, const QString& lname) {
    // The fields set here are ones the import never writes. Each gets a non-default value so tests
    // can see that it survives a merge.
    ContactPtr c = Contact(phon, {.LName = lname, .FName = "Старое", .EMail = "a@b.ru"});
    c->Info = "заметка";
    c->F1 = "поле 1";
    c->F2 = "поле 2";
    c->F3 = 30000;
    c->Status = -1;
    c->MCnt = 7;
    return c;
}

// Checks every field Rich sets except the names and Status1, which some tests change or check on
// their own.
void ExpectKeptRichFields(const TContact& c) {
    EXPECT_EQ(c.EMail, "a@b.ru");
    EXPECT_EQ(c.Info, "заметка");
    EXPECT_EQ(c.F1, "поле 1");
    EXPECT_EQ(c.F2, "поле 2");
    EXPECT_EQ(c.F3, 30000);
    EXPECT_EQ(c.Status, -1);
    EXPECT_EQ(c.MCnt, 7);
}

TEST(LoadFromExcel_V2, sameFileTwiceAddsOnceAndKeepsWhatTheFileDoesNotCarry) {
    TSession s;
    TABook* book = AddBook(s, "Книга");
    // "нет" is not a date, so that contact keeps BDate 0. Phones written as "8900..." are stored
    // as "+7900...".
    const Rows rows{kHeader,
                    {"89001234567", "Иванов", "Иван", "Иванович", "31.12.1980"},
                    {"89001234568", "Петров", "Пётр", "", "нет"}};
    MergeResult r;
    // The return value counts added contacts. r.updated counts known phones whose mapped values
    // changed.
    EXPECT_EQ(LoadFromExcel_V2(s, *book, rows, kChoice, &r), 2);
    EXPECT_EQ(r.updated, 0);
    ASSERT_EQ(book->Contacts.size(), 2u);
    TContact& ivanov = *book->Contacts[0];
    EXPECT_EQ(ivanov.Phon, "+79001234567");
    EXPECT_EQ(ivanov.LName, "Иванов");
    EXPECT_EQ(ivanov.MName, "Иванович");
    EXPECT_EQ(datetime::DateToText(ivanov.BDate), "31.12.1980");
    EXPECT_EQ(book->Contacts[1]->BDate, 0);

    // The user adds an e-mail, a note and blacklists the number; the file comes again.
    ivanov.EMail = "i@ivanov.ru";
    ivanov.Info = "клиент";
    ivanov.Status1 = 1;
    // On the second import both phones are known with equal values, so nothing is added or
    // updated. The user's e-mail, note and blacklist mark, which the file does not carry, stay.
    EXPECT_EQ(LoadFromExcel_V2(s, *book, rows, kChoice, &r), 0);
    EXPECT_EQ(r.updated, 0);  // nothing in the file differs
    EXPECT_EQ(book->Contacts.size(), 2u);
    EXPECT_EQ(ivanov.EMail, "i@ivanov.ru");
    EXPECT_EQ(ivanov.Info, "клиент");
    EXPECT_EQ(ivanov.Status1, 1);
    EXPECT_EQ(ivanov.LName, "Иванов");
}

TEST(MergeRecords, updateWritesOnlyTheMappedColumns) {
    TSession s;
    TABook* book = AddBook(s, "Книга");
    book->Contacts.push_back(Rich("+79001234567", "Иванов"));
    book->Contacts[0]->Status1 = 1;
    book->Contacts[0]->MName = "Петрович";
    // Only phone and surname are mapped: first name, patronymic and date stay.
    const ImportChoice surnameOnly{.columns = {.phone = 1, .surname = 2}};
    MergeResult r;
    // This row is read as data because surnameOnly sets no rowOffset, unlike kChoice.
    EXPECT_EQ(LoadFromExcel_V2(s, *book, {{"89001234567", "Сидоров"}}, surnameOnly, &r), 0);
    // The surname differs from "Иванов", so the known phone counts as updated.
    EXPECT_EQ(r.updated, 1);
    const TContact& c = *book->Contacts[0];
    EXPECT_EQ(c.LName, "Сидоров");
    EXPECT_EQ(c.FName, "Старое");
    EXPECT_EQ(c.MName, "Петрович");
    EXPECT_EQ(c.Status1, 1);
    ExpectKeptRichFields(c);
}

TEST(MergeRecords, aPhoneRepeatedInTheFileIsOneContactWithTheLaterRowOnTop) {
    TSession s;
    TABook* book = AddBook(s, "Книга");
    book->Contacts.push_back(Contact("+79001110000", "Был"));
    // "8 900 123 45 67" normalises to the same phone as the row above, so the two rows make one
    // new contact. A later row's non-empty values replace earlier ones, and its empty cells leave
    // them.
    const Rows rows{kHeader,
                    {"89001234567", "Иванов", "Иван", "Иванович", ""},
                    {"8 900 123 45 67", "Иванова", "", "", "01.02.1990"},
                    {"89001110000", "Первый", "", "", ""},
                    {"89001110000", "Второй", "", "", ""}};
    MergeResult r;
    // One contact is added, for the repeated new phone. The known phone is hit by two rows but
    // counted as updated once.
    EXPECT_EQ(LoadFromExcel_V2(s, *book, rows, kChoice, &r), 1);
    EXPECT_EQ(r.updated, 1);  // the known phone, counted once
    ASSERT_EQ(book->Contacts.size(), 2u);
    // The later row's "Второй" is the surname left on the known contact.
    EXPECT_EQ(book->Contacts[0]->LName, "Второй");
    const TContact& added = *book->Contacts[1];
    EXPECT_EQ(added.LName, "Иванова");
    EXPECT_EQ(added.FName, "Иван");  // the later row left it empty: the earlier value stays
    EXPECT_EQ(added.MName, "Иванович");
    EXPECT_EQ(datetime::DateToText(added.BDate), "01.02.1990");
}

TEST(MergeRecords, aNewContactStartsFromItsCopyElsewhereWhichTakesTheNewNames) {
    TSession s;
    TABook* other = AddBook(s, "Другая");
    // The copy sits two group levels deep in another book, yet the import still finds it.
    TGroup* sub = AddGroup(AddGroup(other->Groups, "Группа")->SubGroups, "Подгруппа");
    sub->Contacts.push_back(Rich("+79001234567", "Иванов"));
    sub->Contacts[0]->Status1 = 1;
    TABook* book = AddBook(s, "Книга");
    TGroup* target = AddGroup(book->Groups, "Клиенты");
    MergeResult r;
    EXPECT_EQ(LoadFromExcel_V2(s, *target, {kHeader, {"89001234567", "Сидоров", "", "", ""}},
                               kChoice, &r),
              1);
    ASSERT_EQ(target->Contacts.size(), 1u);
    const TContact& added = *target->Contacts[0];
    // The new contact is a separate object copied from the one found, not the same pointer shared.
    EXPECT_NE(&added, sub->Contacts[0].get());
    EXPECT_EQ(added.LName, "Сидоров");
    EXPECT_EQ(added.FName, "Старое");
    EXPECT_EQ(added.EMail, "a@b.ru");
    EXPECT_EQ(added.Info, "заметка");
    EXPECT_EQ(added.Status1, 1);
    EXPECT_FALSE(added.Field_1);
    // The other copy takes the surname and keeps the rest.
    EXPECT_EQ(sub->Contacts[0]->LName, "Сидоров");
    ExpectKeptRichFields(*sub->Contacts[0]);
    EXPECT_EQ(sub->Contacts[0]->Status1, 1);
}

TEST(MergeRecords, aPhoneBlacklistedOnlyAsARecipientStartsBlacklisted) {
    TSession s;
    TABook* book = AddBook(s, "Книга");
    // A mailing recipient is also searched for the phone, so its blacklist mark reaches the new
    // contact.
    s.Mailings.push_back(std::make_unique<TMailing>());
    s.Mailings[0]->Contacts.push_back(Contact("+79001234567", {.Status1 = 1}));
    // The MergeResult pointer is optional and is left out here.
    EXPECT_EQ(LoadFromExcel_V2(s, *book, {kHeader, {"89001234567", "Иванов"}}, kChoice), 1);
    EXPECT_EQ(book->Contacts[0]->Status1, 1);
}

TEST(MergeRecords, changesReachEveryCopyAndRecipientOncePerPhone) {
    TSession s;
    TABook* book = AddBook(s, "Книга");
    book->Contacts.push_back(Rich("+79001234567", "Иванов"));
    TGroup* group = AddGroup(book->Groups, "Группа");
    group->Contacts.push_back(Rich("+79001234567", "Иванов"));
    // A second contact with the same phone in the same list stays unchanged (checked at the end),
    // so each list has only its first match per phone updated.
    group->Contacts.push_back(Rich("+79001234567", "Второй в списке"));
    TABook* other = AddBook(s, "Другая");
    other->Contacts.push_back(Rich("+79001234567", "Иванов"));
    s.Mailings.push_back(std::make_unique<TMailing>());
    TMailing& m = *s.Mailings[0];
    m.Contacts.push_back(Rich("+79001234567", "Иванов"));  // the mailing's own copy
    // The mailing also holds the book's own object, so that contact is reached through two lists
    // but changed once.
    m.Contacts.push_back(book->Contacts[0]);                // the book's object itself

    // The book already holds the phone, so nothing is added.
    EXPECT_EQ(LoadFromExcel_V2(s, *book, {kHeader, {"89001234567", "Сидоров", "Сидор", "", ""}},
                               kChoice),
              0);
    for (const TContact* c : {book->Contacts[0].get(), group->Contacts[0].get(),
                              other->Contacts[0].get(), m.Contacts[0].get()}) {
        EXPECT_EQ(c->LName, "Сидоров");
        EXPECT_EQ(c->FName, "Сидор");
        ExpectKeptRichFields(*c);
    }
    EXPECT_EQ(group->Contacts[1]->LName, "Второй в списке");
}

TEST(MergeRecords, contactsTheImportDoesNotNameStay) {
    TSession s;
    TABook* book = AddBook(s, "Книга");
    // Contacts with an empty phone never match the imported phone and are left as they are.
    book->Contacts.push_back(Contact("", "Без телефона"));
    TGroup* group = AddGroup(book->Groups, "Группа");
    group->Contacts.push_back(Contact("", "Без телефона и почты"));
    EXPECT_EQ(LoadFromExcel_V2(s, *book, {kHeader, {"89001234567", "Иванов"}}, kChoice), 1);
    // Importing into the group adds the phone to the group's own list, even though the book
    // already holds it from the import above.
    EXPECT_EQ(LoadFromExcel_V2(s, *group, {kHeader, {"89001234567", "Иванов"}}, kChoice), 1);
    EXPECT_EQ(book->Contacts.size(), 2u);
    EXPECT_EQ(group->Contacts.size(), 2u);
    EXPECT_EQ(book->Contacts[0]->LName, "Без телефона");
    EXPECT_EQ(group->Contacts[0]->LName, "Без телефона и почты");
}

TEST(MergeRecords, nothingToImportChangesNothing) {
    TSession s;
    TABook* book = AddBook(s, "Книга");
    book->Contacts.push_back(Contact("+79001234567", "Иванов"));
    MergeResult r;
    // The import adds nothing when there are no rows, when there is only a header, or when no
    // phone column is mapped.
    EXPECT_EQ(LoadFromExcel_V2(s, *book, {}, kChoice, &r), 0);
    EXPECT_EQ(LoadFromExcel_V2(s, *book, {kHeader}, kChoice, &r), 0);
    EXPECT_EQ(LoadFromExcel_V2(s, *book, {{"89001234568"}}, ImportChoice{}, &r), 0);  // no phone
    EXPECT_EQ(r.updated, 0);
    EXPECT_EQ(book->Contacts.size(), 1u);
}

TEST(ImportDestinations, booksThenTheirGroupsDepthFirstWithTheirPaths) {
    TSession s;
    TABook* a = AddBook(s, "Клиенты");
    TGroup* g1 = AddGroup(a->Groups, "Москва");
    TGroup* g11 = AddGroup(g1->SubGroups, "Кл");
    TGroup* g2 = AddGroup(a->Groups, "Питер");
    TABook* b = AddBook(s, "Пусто");
    // Each book comes first, then its groups depth first, then the next book. Texts join the path
    // with " - ".
    const std::vector<csvimport::ImportDestination> list = csvimport::ImportDestinations(s);
    QStringList texts;
    for (const auto& d : list) texts << d.text;
    EXPECT_EQ(texts, (QStringList{"Клиенты", "Клиенты - Москва", "Клиенты - Москва - Кл",
                                  "Клиенты - Питер", "Пусто"}));
    // Contacts() returns the destination's own list: a group's list for a group, and the book's
    // list for a book.
    EXPECT_EQ(&list[2].Contacts(), &g11->Contacts);
    EXPECT_EQ(list[2].book, a);
    EXPECT_EQ(&list[4].Contacts(), &b->Contacts);
    // The selected group "Кл" is found by the object, not by the first text holding its name.
    EXPECT_EQ(csvimport::IndexOfDestination(list, a, g11), 2);
    EXPECT_EQ(csvimport::IndexOfDestination(list, a, g2), 3);
    EXPECT_EQ(csvimport::IndexOfDestination(list, b, nullptr), 4);
    // No matching book and group gives -1.
    EXPECT_EQ(csvimport::IndexOfDestination(list, nullptr, nullptr), -1);
    // A session with no books yields no destinations.
    EXPECT_TRUE(csvimport::ImportDestinations(*std::make_unique<TSession>()).empty());
}

}  // namespace
