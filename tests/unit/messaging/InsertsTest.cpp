/*
 * Tests how the macros %FIO, %F, %I, %O and %D are resolved. The first checks run against one
 * contact. Next comes the round trip through the "macro~~value;;" record stored with a message,
 * and the lookup by session and by ContactIndex. Then the per-column lists and the marked text
 * sent to the vendor, the per-contact lines for the gateway, and the transliteration tables.
 * kIvanov is shared read-only by the single-contact tests, and ServerLists gives each of its tests
 * a fresh four-contact list.
 */
#include "messaging/ContactIndex.h"
#include "messaging/Inserts.h"
#include "messaging/TTranslit.h"
#include "model/TSession.h"
#include "tests/support/ModelBuilders.h"
#include "tests/support/TestSupport.h"

using namespace messaging;
using testsupport::Contact;

namespace {

// Dates print as "dd.mm.yyyy", so Day(1980, 2, 1) shows as "01.02.1980".
TDateTime Day(int y, int m, int d) { return datetime::EncodeDate(y, m, d); }

// Has every name part and a birth date, so each macro resolves to a non-empty value.
const ContactPtr kIvanov =
    Contact("+79001112233",
            {.LName = "Иванов", .FName = "Иван", .MName = "Иванович", .BDate = Day(1980, 2, 1)});

struct LocalCase {
    const char* name;
    QString in;
    QString out;
};
class LocalResolution : public ::testing::TestWithParam<LocalCase> {};
// Only upper-case macros are replaced. "%FIO" is taken whole before "%F" is tried, so "%FIO %F"
// gives the full name and then the surname. A lone "%" and the blanks around a macro are kept.
TEST_P(LocalResolution, ForOneContact) {
    EXPECT_EQ(CreateMesWithInserts1(GetParam().in, kIvanov.get()), GetParam().out);
}
INSTANTIATE_TEST_SUITE_P(
    Texts, LocalResolution,
    ::testing::Values(LocalCase{"full_name", "Здравствуйте, %FIO!",
                                "Здравствуйте, Иванов Иван Иванович!"},
                      LocalCase{"each_macro", "%F|%I|%O|%D", "Иванов|Иван|Иванович|01.02.1980"},
                      LocalCase{"fio_then_f", "%FIO %F", "Иванов Иван Иванович Иванов"},
                      LocalCase{"plain_percent", "Скидка 10%", "Скидка 10%"},
                      LocalCase{"lower_case_is_text", "%fio %i", "%fio %i"},
                      LocalCase{"nothing_trimmed", "  %I  ", "  Иван  "}),
    [](const auto& i) { return std::string(i.param.name); });

// With no contact the text comes back unchanged, macros included.
TEST(LocalResolution, NoContactLeavesText) {
    EXPECT_EQ(CreateMesWithInserts1("Hi %I", nullptr), "Hi %I");
}

// The record lists each macro found, in a fixed order rather than the text's order, so "%D %O %I"
// records %I, %O, %D. "%FIO" also yields a %F entry, because the text contains "%F" as part of it.
// No macro or no contact gives "".
TEST(InsertRecord, PiecesInOrderAndFioAlsoGivesF) {
    EXPECT_EQ(CreateTextInsertsList("Hi %FIO", kIvanov.get()),
              "%FIO~~Иванов Иван Иванович;;%F~~Иванов;;");
    EXPECT_EQ(CreateTextInsertsList("%D %O %I", kIvanov.get()),
              "%I~~Иван;;%O~~Иванович;;%D~~01.02.1980;;");
    EXPECT_EQ(CreateTextInsertsList("No macros", kIvanov.get()), "");
    EXPECT_EQ(CreateTextInsertsList("Hi %I", nullptr), "");
}

// Resolves the text from a stored record without needing the contact. Malformed fragments are
// skipped.
TEST(InsertRecord, ResolvesBackToTheSentText) {
    const QString rec = CreateTextInsertsList("Hi %FIO", kIvanov.get());
    EXPECT_EQ(CreateMesWithInsertsByIns("Hi %FIO", rec), "Hi Иванов Иван Иванович");
    EXPECT_EQ(CreateMesWithInsertsByIns("Скидка 10%", ""), "Скидка 10%");
    EXPECT_EQ(CreateMesWithInsertsByIns("%I и %D", "%I~~Анна;;%D~~01.01.2000;;"),
              "Анна и 01.01.2000");
    EXPECT_EQ(CreateMesWithInsertsByIns("%I", ";;;;garbage;;~~x;;"), "%I");  // survives junk
    // A value is not searched again: a damaged record cannot multiply the text.
    EXPECT_EQ(CreateMesWithInsertsByIns("%I%I", "%I~~%I%I;;%I~~x;;"), "%I%I%I%I");
    // Each "1" is replaced once by "111", giving 2 × 3 characters.
    EXPECT_EQ(CreateMesWithInsertsByIns("11", "1~~111;;1~~111;;1~~111;;"), "111111");
    // Record order decides at each position, as the sequential replacement does.
    EXPECT_EQ(CreateMesWithInsertsByIns("%FIO %F", "%F~~Li;;%FIO~~Li Bo;;"), "LiIO Li");
}

// The phone is held by the book itself, by a group, and separately by a subgroup. Both lookups
// must pick the book's own contact over the group copy, and must reach a contact held only in a
// subgroup. Phones go in without "+" and GetContactBy takes them with it.
TEST(InsertRecord, LookupBySessionAndIndexAgree) {
    TSession s;
    auto book = std::make_unique<TABook>();
    auto group = std::make_unique<TGroup>();
    auto sub = std::make_unique<TGroup>();
    sub->Contacts.push_back(Contact("+79005550000", {.LName = "Deep", .FName = "Sub"}));
    group->SubGroups.push_back(std::move(sub));
    group->Contacts.push_back(Contact("+79001112233", {.LName = "GroupCopy", .FName = "G"}));
    book->Groups.push_back(std::move(group));
    book->Contacts.push_back(Contact("+79001112233", {.LName = "BookOwn", .FName = "B"}));
    s.ABooks.push_back(std::move(book));
    const ContactIndex index(s);
    for (const QString p : {"79001112233", "79005550000", "79990000000"}) {
        EXPECT_EQ(CreateTextInsertsList(s, "%F", p), CreateTextInsertsList(index, "%F", p))
            << p.toStdString();
        EXPECT_EQ(index.GetContactBy("+" + p), s.GetContactBy("+" + p)) << p.toStdString();
    }
    EXPECT_EQ(CreateTextInsertsList(index, "%F", "79001112233"), "%F~~BookOwn;;");
    EXPECT_EQ(CreateTextInsertsList(index, "%F", "79005550000"), "%F~~Deep;;");
}

// One contact has no phone, one has Status1 = 1, and the last phone has no "+", so each filter and
// normalisation shows in the output.
class ServerLists : public ::testing::Test {
protected:
    ContactList list = {
        Contact("+79001112233", {.LName = "Иванов", .FName = "Анна", .BDate = Day(1980, 2, 1)}),
        Contact("", {.LName = "NoPhone", .FName = "X"}),
        Contact("+79004445566", {.LName = "Black", .FName = "Y", .Status1 = 1}),
        Contact("79007778899",
                {.LName = "Петров", .FName = "Олег", .MName = "Ильич", .BDate = Day(1975, 7, 15)})};
};

// Kind 0 lists the phones without "+", leaving out the contact with no phone and the one with
// Status1 = 1. Kinds 1–5 are "/_X_/=" sections over those same two contacts, so the columns line
// up by position. A missing patronymic leaves an empty slot, and kind 4 keeps a trailing blank for
// it. An unknown kind gives "".
TEST_F(ServerLists, PhonesAndSectionsStayAligned) {
    EXPECT_EQ(GetContactsFieldList(list, 0), "79001112233;79007778899;");
    EXPECT_EQ(GetContactsFieldList(list, 1), "/_F_/=Иванов;Петров;");
    EXPECT_EQ(GetContactsFieldList(list, 2), "/_I_/=Анна;Олег;");
    EXPECT_EQ(GetContactsFieldList(list, 3), "/_O_/=;Ильич;");
    EXPECT_EQ(GetContactsFieldList(list, 4), "/_FIO_/=Иванов Анна ;Петров Олег Ильич;");
    EXPECT_EQ(GetContactsFieldList(list, 5), "/_D_/=01.02.1980;15.07.1975;");
    EXPECT_EQ(GetContactsFieldList(list, 9), "");
}

// The text is trimmed and each macro becomes its "/_X_/" marker. A plain "%" becomes "++". Only
// the sections for macros in the text are added, each ended by "~".
TEST_F(ServerLists, VendorTextAndInserts) {
    VendorText v = VendorTextAndInserts(" %I, к %D скидка 10%! ", list);
    EXPECT_EQ(v.txt, "/_I_/, к /_D_/ скидка 10++!");
    EXPECT_EQ(v.txt_inserts, "/_I_/=Анна;Олег;~/_D_/=01.02.1980;15.07.1975;~");
    v = VendorTextAndInserts("%FIO", list);  // the "%F" of "%FIO" is not a surname
    EXPECT_EQ(v.txt, "/_FIO_/");
    EXPECT_EQ(v.txt_inserts, "/_FIO_/=Иванов Анна ;Петров Олег Ильич;~");
    v = VendorTextAndInserts("Без вставок", list);
    EXPECT_EQ(v.txt_inserts, "");
}

// Unlike the server lists, every contact gets a "phone=text\r\n" line, including the one with no
// phone and the one with Status1 = 1. Each resolved text is trimmed, so the missing patronymic
// leaves no trailing blank. cnt is the line count, and lth is 70 once Cyrillic appears. An empty
// list gives "", 0 and 160.
TEST_F(ServerLists, GatewayResolutionTrimsAndCounts) {
    int cnt = -1, lth = -1;
    const QString out = GetMesWithInserts("  Hello %FIO ", nullptr, list, cnt, lth);
    EXPECT_EQ(out,
              "79001112233=Hello Иванов Анна\r\n=Hello NoPhone X\r\n79004445566=Hello Black Y\r\n"
              "79007778899=Hello Петров Олег Ильич\r\n");
    EXPECT_EQ(cnt, 4);
    EXPECT_EQ(lth, 70);
    EXPECT_EQ(GetMesWithInserts("x", nullptr, {}, cnt, lth), "");
    EXPECT_EQ(cnt, 0);
    EXPECT_EQ(lth, 160);
}

struct TranslitCase {
    const char* name;
    bool toLatin;
    QString in;
    QString out;
};
class Translit : public ::testing::TestWithParam<TranslitCase> {};
// FL converts to Latin and BL back to Cyrillic. The longest Latin group wins ("shch" gives one
// letter), and a lone "u" reads as "ю". An all-capital "ZH" is taken as two letters. q and w have
// no entry and macros pass through in both directions. Hard and soft signs drop out on the way to
// Latin.
TEST_P(Translit, Tables) {
    static const TTranslit t;
    const TranslitCase& c = GetParam();
    EXPECT_EQ(t.Trans(c.in, c.toLatin ? t.FL : t.BL), c.out);
}
INSTANTIATE_TEST_SUITE_P(
    Cases, Translit,
    ::testing::Values(TranslitCase{"macro_survives", false, "Privet, %FIO", "Привет, %FIO"},
                      TranslitCase{"shchi", false, "shchi", "щи"},
                      TranslitCase{"yulia", false, "Yulia", "Юлиа"},
                      TranslitCase{"sushi_single_u", false, "Sushi", "Сюши"},
                      TranslitCase{"q_w_stay", false, "qw", "qw"},
                      TranslitCase{"upper_group_is_letters", false, "ZH", "ЗХ"},
                      TranslitCase{"all_macros_back", false, "%F %I %O %D", "%F %I %O %D"},
                      TranslitCase{"hard_soft_vanish", true, "Объявление", "Obyavlenie"},
                      TranslitCase{"shch", true, "Щука ёж", "Shchuka ezh"},
                      TranslitCase{"macros_untouched", true, "%FIO, привет", "%FIO, privet"}),
    [](const auto& i) { return std::string(i.param.name); });

// Pins the entry count of each table, so adding or removing a pair must change these numbers.
TEST(Translit, TableSizes) {
    const TTranslit t;
    EXPECT_EQ(t.FL.Count(), 66);
    EXPECT_EQ(t.BL.Count(), 64);
}

}  // namespace
