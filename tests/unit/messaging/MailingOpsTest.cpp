/*
 * Tests the operations on sending a mailing. A delivery status is written to every copy of a
 * contact, by phone, at mailing, group, book or session level. CheckSendMailingStatus returns a
 * code and a "; "-joined message that fully replaces er. Save parses a gateway answer into a
 * sent-message record. Stored status values map to words, and some of them count as final.
 */
#include "messaging/DeliveryStatus.h"
#include "messaging/MailingOps.h"
#include "model/TSession.h"
#include "tests/support/ModelBuilders.h"
#include "tests/support/TestSupport.h"

using namespace messaging;
using testsupport::Contact;

namespace {

// Every recipient with exactly that phone gets the status, and the result is the last matching
// index: 1 and 3 give 3. "+7" is only a prefix and matches nothing.
TEST(Recipients, StatusOnMailingReturnsLastIndex) {
    TMailing M;
    M.Contacts = {Contact("+79000000001"), Contact("+79000000002"), Contact("+79000000003"),
                  Contact("+79000000002")};
    EXPECT_EQ(SetContactStatus(M, "+79000000002", -1), 3);
    EXPECT_EQ(M.Contacts[1]->Status, -1);
    EXPECT_EQ(M.Contacts[3]->Status, -1);
    EXPECT_EQ(SetContactStatus(M, "+7", -1), -1);
}

// "+79000000001" sits in the book, its group, the subgroup and the mailing, which is four separate
// objects.
class Hierarchy : public ::testing::Test {
protected:
    void SetUp() override {
        auto book = std::make_unique<TABook>();
        auto g = std::make_unique<TGroup>();
        auto sg = std::make_unique<TGroup>();
        sg->Contacts = {Contact("+79000000001"), Contact("+79000000005")};
        g->Contacts = {Contact("+79000000001"), Contact("+79000000002")};
        g->SubGroups.push_back(std::move(sg));
        book->Contacts = {Contact("+79000000001"), Contact("+79000000003")};
        book->Groups.push_back(std::move(g));
        S.ABooks.push_back(std::move(book));
        auto m = std::make_unique<TMailing>();
        m->Contacts = {Contact("+79000000001"), Contact("+79000000005")};
        S.Mailings.push_back(std::move(m));
    }
    TABook& Book() { return *S.ABooks[0]; }
    TGroup& Group() { return *Book().Groups[0]; }
    TSession S;
};

TEST_F(Hierarchy, StatusReachesEveryCopy) {
    // 4 matches the four copies, and each one is updated.
    EXPECT_EQ(SetContactStatus(S, "+79000000001", -1), 4);
    EXPECT_EQ(Book().Contacts[0]->Status, -1);
    EXPECT_EQ(Group().Contacts[0]->Status, -1);
    EXPECT_EQ(Group().SubGroups[0]->Contacts[0]->Status, -1);
    EXPECT_EQ(S.Mailings[0]->Contacts[0]->Status, -1);
    // A group call returns -1 for a phone held only by its subgroup.
    EXPECT_EQ(SetContactStatus(Group(), "+79000000005", 0), -1);  // only in the subgroup
    EXPECT_EQ(SetContactStatus(Book(), "+79000000003", 0), 1);
}

struct CheckCase {
    const char* name;
    int recipients;
    QString login, text, sign, semail, text1, balance;
    int code;
    QString message;
};
class Sendability : public ::testing::TestWithParam<CheckCase> {};
// The password is set to the login, so an empty login means empty credentials. er starts as
// "stale" to show that the call overwrites it.
TEST_P(Sendability, CodesAndTexts) {
    const CheckCase& c = GetParam();
    TSession s;
    s.Login = c.login;
    s.Pswd = c.login;
    s.Balance = c.balance;
    TMailing m;
    for (int i = 0; i < c.recipients; ++i)
        m.Contacts.push_back(Contact("+7900000000" + QString::number(i)));
    m.Text = c.text;
    m.Sign = c.sign;
    m.SEMail = c.semail;
    m.Text1 = c.text1;
    QString er = "stale";
    EXPECT_EQ(CheckSendMailingStatus(&m, s, er), c.code);
    EXPECT_EQ(er, c.message);
}
// 612 Latin characters, 4 parts of 153. With 3 recipients the send costs 12.
const QString k4Seg = QString(4 * 153, 'a');  // 4 segments
INSTANTIATE_TEST_SUITE_P(
    Cases, Sendability,
    ::testing::Values(
        CheckCase{"ok", 3, "u", "Hi", "S", "", "", "100", 0, ""},
        CheckCase{"empty_sms_mailing", 0, "u", "", "", "", "", "100", 4,
                  "Список адресатов пуст; Текст сообщения пуст; Подпись не задана"},
        CheckCase{"credentials", 1, "", "Hi", "S", "", "", "100", 2, "Ошибка в учетных данных"},
        CheckCase{"balance_after_other", 3, "u", k4Seg, "", "", "", "10", 5,
                  "Подпись не задана; Баланс недостаточен для выполнения отправки"},
        CheckCase{"balance_exactly_enough", 3, "u", k4Seg, "S", "", "", "12", 0, ""},
        CheckCase{"balance_with_comma", 3, "u", k4Seg, "S", "", "", "11,99", 5,
                  "Баланс недостаточен для выполнения отправки"},
        CheckCase{"unreadable_balance_skips", 3, "u", k4Seg, "S", "", "", "--", 0, ""},
        CheckCase{"email_sender_not_set", 1, "u", "Hi", "", "не задан", "Subj", "9", 5,
                  "Адрес отправителя не задан"},
        CheckCase{"email_without_subject", 1, "u", "Hi", "", "a@b.c", "", "9", 6,
                  "Тема сообщения не задана"},
        // The vendor's signature from another account sends its test text, whatever is stored.
        CheckCase{"vendor_sign_sends_the_test_text", 1, "u", "", "VESTREL", "", "", "1", 0, ""},
        CheckCase{"vendor_sign_own_login", 1, "vestrel", "", "VESTREL", "", "", "1", 3,
                  "Текст сообщения пуст"},
        CheckCase{"vendor_sign_on_email", 1, "u", "", "VESTREL", "a@b.c", "Subj", "9", 3,
                  "Текст сообщения пуст"}),
    [](const auto& i) { return std::string(i.param.name); });

// A null mailing gives 0 and clears er.
TEST(Sendability, NoMailing) {
    TSession s;
    QString er = "x";
    EXPECT_EQ(CheckSendMailingStatus(nullptr, s, er), 0);
    EXPECT_EQ(er, "");
}

// Save takes "phone=value" lines, returns how many there were, and stores the session's tmText and
// tmSign with one inserts entry per line. A date that does not parse returns -1 and appends
// nothing. IndexOfValue needs an exact match, so "abc" is not found inside "1abc".
TEST(SMessageRecord, SaveAppendsAndCountsTheLines) {
    TSession s;
    s.tmText = "Hi %I";
    s.tmSign = "Shop";
    EXPECT_EQ(
        Save(s, "79000000001=1abc\r\n79000000002=0\r\n", "05.03.2014 9:05:00", 0, {"%I~~A;;", ""}),
        2);
    ASSERT_EQ(s.SMessages.size(), 1u);
    const TSMessage& r = *s.SMessages[0];
    EXPECT_EQ(s.Cnt, 0);  // Cnt is the watched operation's to set
    EXPECT_EQ(r.Text, "Hi %I");
    EXPECT_EQ(r.Sign, "Shop");
    EXPECT_EQ(r.SMSC, 0);
    EXPECT_EQ(r.Contacts.Count(), 2);
    EXPECT_EQ(r.TextInserts.Count(), 2);
    EXPECT_EQ(datetime::DateTimeToText(r.Date), "05.03.2014 9:05:00");
    EXPECT_EQ(IndexOfValue(r, "0"), 1);
    EXPECT_EQ(IndexOfValue(r, "1abc"), 0);
    EXPECT_EQ(IndexOfValue(r, "abc"), -1);
    EXPECT_EQ(Save(s, "x=1", "not a date", 0), -1);
    EXPECT_EQ(s.SMessages.size(), 1u);
}

struct WordCase {
    QString value;
    QString word;
};
class Words : public ::testing::TestWithParam<WordCase> {};
// "10" and the empty value show the same word as "2".
TEST_P(Words, ForStoredValue) { EXPECT_EQ(StatusWordOf(GetParam().value), GetParam().word); }
INSTANTIATE_TEST_SUITE_P(Codes, Words,
                         ::testing::Values(WordCase{"0", "Ошибка"}, WordCase{"1", "Доставлено"},
                                           WordCase{"2", "Отправлено"}, WordCase{"3", "В очереди"},
                                           WordCase{"4", "Неизвестен"}, WordCase{"5", "Отклонено"},
                                           WordCase{"6", "Просрочено"},
                                           WordCase{"7", "На модерации"},
                                           WordCase{"9", "Доставляется"},
                                           WordCase{"10", "Отправлено"},
                                           WordCase{"", "Отправлено"}));

// An empty value takes the second argument as its code, so u'0' gives the word for "0". Only 0, 1,
// 5 and 6 are final.
TEST(Words, EmptyAsAndFinal) {
    EXPECT_EQ(StatusWordOf("", u'0'), "Ошибка");
    for (const char* v : {"0", "1", "5", "6"}) EXPECT_TRUE(IsFinalStatus(v)) << v;
    for (const char* v : {"2", "3", "4", "7", "", "10"}) EXPECT_FALSE(IsFinalStatus(v)) << v;
}

}  // namespace
