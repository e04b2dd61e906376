// Support requests and sender signatures: request texts, answers, the mail link and the
// gateway signature list.
#include "account/SupportRequests.h"
#include "model/SMSCentres.h"
#include "model/TSession.h"
#include "tests/support/TestSupport.h"

namespace {

// Runs of spaces and line breaks collapse to one space. A known ticket type is kept, and any other
// becomes "Пожелание".
TEST(SupportRequest, TextTypeAndRequest) {
    EXPECT_EQ(account::CleanTicketText("Не  уходят\r\nсообщения\n\n50%   скидки"),
              "Не уходят сообщения 50% скидки");
    EXPECT_EQ(account::TicketType("Описание ошибки"), "Описание ошибки");
    EXPECT_EQ(account::TicketType("что-то своё"), "Пожелание");

    TSession s;
    s.Login = "demo";
    s.Pswd = "demo";
    const auto vendor = service::VendorCredentials::Of(s);
    // The support text is trimmed and prefixed with its type and ": ", and each '%' becomes "--".
    // The signature request trims the name. The delete request sends it under sign= instead of
    // txt=.
    EXPECT_EQ(account::BuildSupportRequest("1-2", vendor, "Пожелание", " скидка 50% "),
              "hid=1-2\r\nlogin=demo\r\npasswd=demo\r\ntxt=Пожелание: скидка 50--");
    EXPECT_EQ(account::BuildSignatureRequest("1-2", vendor, " Shop24 "),
              "hid=1-2\r\nlogin=demo\r\npasswd=demo\r\ntxt=Запрос на новую подпись: Shop24");
    EXPECT_EQ(account::BuildDeleteSignRequest("1-2", vendor, " Shop24 "),
              "hid=1-2\r\nlogin=demo\r\npasswd=demo\r\nsign=Shop24");
}

// The whole trimmed answer must be a positive integer. The ticket comes back as text, so
// 9999999999, beyond a 32-bit int, is still accepted.
TEST(SupportRequest, OnlyAPositiveNumberIsATicket) {
    struct {
        QString answer;
        std::optional<QString> id;
    } const cases[] = {{"17", "17"},
                       {" 17\r\n", "17"},
                       {"", std::nullopt},
                       {"0", std::nullopt},
                       {"ERR", std::nullopt},
                       {"-5", std::nullopt},
                       {"17 ERR", std::nullopt},
                       {"9999999999", "9999999999"}};
    for (const auto& c : cases)
        EXPECT_EQ(account::TicketNumber(c.answer), c.id) << c.answer.toStdString();
    // Only the answer "1" counts as a deleted signature.
    EXPECT_TRUE(account::SignDeleted("1"));
    for (const char* no : {"", "0", "11", "ERR"}) EXPECT_FALSE(account::SignDeleted(no)) << no;
}

// Each sent ticket goes in front with both statuses 0, so the later 18 comes before 17. An unknown
// status has no text and icon 31.
TEST(SupportRequest, SentTicketGoesFirst) {
    TSession s;
    account::AddSentTicket(s, "17", "Пожелание: a", 46000.5);
    account::AddSentTicket(s, "18", "Пожелание: b", 46001.5);
    ASSERT_EQ(s.Tickets.size(), 2u);
    EXPECT_EQ(s.Tickets[0]->ID, "18");
    EXPECT_EQ(s.Tickets[0]->Status, 0);
    EXPECT_EQ(s.Tickets[0]->Status_r, 0);
    EXPECT_EQ(s.Tickets[0]->Date_in, 46001.5);
    EXPECT_EQ(s.Tickets[1]->Text_in, "Пожелание: a");
    EXPECT_EQ(account::TicketStatusText(1), "В обработке");
    EXPECT_EQ(account::TicketStatusIcon(2), 1);
    EXPECT_EQ(account::TicketStatusText(9), "");
    EXPECT_EQ(account::TicketStatusIcon(9), 31);
}

// The subject and the body are percent-encoded as UTF-8, '&', '=', '?', '#' and spaces included.
// So "&Body=" typed in the text cannot add a parameter.
TEST(SupportRequest, MailLinkEncodesEveryValue) {
    EXPECT_EQ(account::SupportMailLink("Пожелание", "Vestrel v.1", "a&b", "x&Body=y?z #1"),
              "mailto:support@vestrel.example?Subject=%D0%97%D0%B0%D0%BF%D1%80%D0%BE%D1%81%20-%20"
              "%D0%9F%D0%BE%D0%B6%D0%B5%D0%BB%D0%B0%D0%BD%D0%B8%D0%B5%20%3A%3A%20Vestrel%20v.1%20"
              "%3A%3A%20a%26b&Body=%D0%94%D0%B5%D0%BD%D1%8C%20%D0%B4%D0%BE%D0%B1%D1%80%D1%8B%D0%B9"
              "%21%20x%26Body%3Dy%3Fz%20%231");
}

// Latin letters, digits, spaces and '-' are kept; Cyrillic, '!', '_' and '.' are dropped. A phone
// is exactly 11 digits starting with 7, 8 or 9.
TEST(Signatures, TypedTextAndPhoneWarning) {
    EXPECT_EQ(account::CleanSignature("Привет-Shop 5!"), "-Shop 5");
    EXPECT_EQ(account::CleanSignature("Test_Sign.1"), "TestSign1");
    for (const char* phone : {"79001234567", "89001234567", "99001234567"})
        EXPECT_TRUE(account::LooksLikePhone(phone)) << phone;
    for (const char* sign : {"69001234567", "7900123456", "790012345678", "7900123456a"})
        EXPECT_FALSE(account::LooksLikePhone(sign)) << sign;
}

TEST(Signatures, GatewayListsChangeByValue) {
    TSession s;
    s.LoadSMSCs();
    s.ActiveSMSC = s.SMSCs[static_cast<std::size_t>(s.IndexOfSMSc(5))].get();
    s.Signs.SetText("Alpha\r\nBeta\r\nGamma");
    // The centre's list is shorter than the session's, so both lists must change by value, not by
    // index.
    s.ActiveSMSC->Signs.SetText("Beta\r\nGamma");  // a list out of step with the session's
    EXPECT_TRUE(account::AddGatewaySignature(s, "Delta"));
    // The duplicate check ignores case, so "beta" is refused. Delta is added to the end of both
    // lists.
    EXPECT_FALSE(account::AddGatewaySignature(s, "beta"));
    EXPECT_EQ(s.Signs.Lines(), (QStringList{"Alpha", "Beta", "Gamma", "Delta"}));
    EXPECT_EQ(s.ActiveSMSC->Signs.Lines(), (QStringList{"Beta", "Gamma", "Delta"}));

    // Gamma stands third in one list and second in the other, and is removed from each. A name in
    // neither list returns false.
    EXPECT_TRUE(account::RemoveGatewaySignature(s, "Gamma"));
    EXPECT_EQ(s.Signs.Lines(), (QStringList{"Alpha", "Beta", "Delta"}));
    EXPECT_EQ(s.ActiveSMSC->Signs.Lines(), (QStringList{"Beta", "Delta"}));
    EXPECT_FALSE(account::RemoveGatewaySignature(s, "Omega"));
}

}  // namespace
