// First use of a session at the main window's first activation, the built-in SMS centres added
// after the load, and the version text.
#include <QRegularExpression>

#include "model/FirstUse.h"
#include "model/SMSCentres.h"
#include "model/TSession.h"
#include "model/Version.h"
#include "tests/support/TestSupport.h"

namespace {

// With no address book and demo mode on, Prepare adds the first-run content and switches to the
// demo account.
TEST(FirstUse, emptySessionGetsTheFirstRunContentAndTheDemoAccount) {
    TSession s;
    firstuse::Prepare(s, true);
    ASSERT_EQ(s.ABooks.size(), 1u);
    EXPECT_EQ(s.ABooks[0]->Name, "Korvana");
    ASSERT_EQ(s.Mailings.size(), 1u);
    // The mailing's recipient is the very contact of the group.
    EXPECT_EQ(s.Mailings[0]->Contacts.at(0).get(), s.ABooks[0]->Groups.at(0)->Contacts.at(0).get());
    EXPECT_EQ(s.Login, "demo");
    EXPECT_EQ(s.Pswd, "demo");
}

// Holding one address book is enough to skip the first-run content, and the session's own login
// and password stay even in demo mode.
TEST(FirstUse, sessionWithABookKeepsItsContentAndItsLogin) {
    TSession s;
    s.ABooks.push_back(std::make_unique<TABook>());
    s.ABooks[0]->Name = QStringLiteral("Клиенты");
    s.Login = QStringLiteral("shop");
    s.Pswd = QStringLiteral("pw");
    firstuse::Prepare(s, true);
    EXPECT_EQ(s.ABooks.size(), 1u);
    EXPECT_TRUE(s.Mailings.empty());
    EXPECT_TRUE(s.Templates.empty());
    EXPECT_EQ(s.Login, "shop");
    EXPECT_EQ(s.Pswd, "pw");
}

// The password starts as "x", so the case's expected login and password show whether both were
// cleared, replaced or left alone.
struct LoginCase {
    const char* name;
    QString login;
    bool demo;
    QString login_after;
    QString pswd_after;
};
class FirstUseLogin : public ::testing::TestWithParam<LoginCase> {};
TEST_P(FirstUseLogin, webPageLoginIsDroppedBeforeTheDemoAccount) {
    TSession s;
    s.Login = GetParam().login;
    s.Pswd = QStringLiteral("x");
    firstuse::Prepare(s, GetParam().demo);
    EXPECT_EQ(s.Login, GetParam().login_after);
    EXPECT_EQ(s.Pswd, GetParam().pswd_after);
}
// A login that holds "<!DOCTYPE" anywhere is taken for a stored web page, and both login and
// password are cleared. The match is case-sensitive, so the lower-case form is kept. In demo mode
// a cleared login then receives the demo account, while a real login is left as it is.
INSTANTIATE_TEST_SUITE_P(
    Rules, FirstUseLogin,
    ::testing::Values(LoginCase{"web_page", "<!DOCTYPE html><html>", false, "", ""},
                      LoginCase{"web_page_inside", "x <!DOCTYPE", false, "", ""},
                      LoginCase{"lower_case_is_a_login", "<!doctype html>", false,
                                "<!doctype html>", "x"},
                      LoginCase{"web_page_in_demo_mode", "<!DOCTYPE html>", true, "demo", "demo"},
                      LoginCase{"own_login_in_demo_mode", "shop", true, "shop", "x"},
                      LoginCase{"plain", "shop", false, "shop", "x"}),
    [](const auto& i) { return std::string(i.param.name); });

TEST(FirstUse, demoNoticeIsANavyNoticeLine) {
    EXPECT_TRUE(firstuse::DemoNotice().startsWith("1=Программа работает в демо-режиме"));
}

// ---------------------------------------------------------------------------------------------
// LoadSMSCs

QList<int> Ids(const TSession& s) {
    // Collects the IDs in list order, so one comparison checks both the contents and the order.
    QList<int> ids;
    for (const auto& c : s.SMSCs) ids << c->ID;
    return ids;
}

TEST(LoadSMSCs, emptyListGetsTheFourCentresInOrder) {
    TSession s;
    // The return value is the number of centres added. The four built-in centres carry IDs 0, 1, 3
    // and 5, each with a site and no login.
    EXPECT_EQ(s.LoadSMSCs(), 4);
    EXPECT_EQ(Ids(s), QList<int>({0, 1, 3, 5}));
    EXPECT_EQ(s.SMSCs[0]->Name, "Vestrel");
    EXPECT_EQ(s.SMSCs[1]->Name, "SMS-Ассистент");
    EXPECT_EQ(s.SMSCs[2]->Name, "Devino");
    for (const auto& c : s.SMSCs) {
        EXPECT_FALSE(c->Site.isEmpty()) << c->ID;
        EXPECT_TRUE(c->Login.isEmpty());
    }
    EXPECT_EQ(s.LoadSMSCs(), 0);  // complete: nothing more
    EXPECT_EQ(s.SMSCs.size(), 4u);
}

TEST(LoadSMSCs, listHoldingTheFirstEntriesGetsTheRest) {
    TSession s;
    for (int id : {0, 1}) {
        s.SMSCs.push_back(std::make_unique<TSMSCenter>());
        s.SMSCs.back()->ID = id;
        s.SMSCs.back()->Login = QStringLiteral("own");
    }
    // With the first two entries present, only the remaining two are appended, and the entries
    // already there keep their own fields.
    EXPECT_EQ(s.LoadSMSCs(), 2);
    EXPECT_EQ(Ids(s), QList<int>({0, 1, 3, 5}));
    EXPECT_EQ(s.SMSCs[1]->Login, "own");  // read from the file, kept
}

TEST(LoadSMSCs, countDecidesNotTheIdentifiers) {
    TSession s;
    s.SMSCs.push_back(std::make_unique<TSMSCenter>());
    s.SMSCs.back()->ID = 5;
    // Only the count of existing entries matters: one entry, whatever its ID, skips the first
    // built-in centre and appends the other three, so ID 5 appears twice.
    EXPECT_EQ(s.LoadSMSCs(), 3);
    EXPECT_EQ(Ids(s), QList<int>({5, 1, 3, 5}));

    TSession full;
    for (int i = 0; i < 5; ++i) full.SMSCs.push_back(std::make_unique<TSMSCenter>());
    // Five entries, more than the four built-in centres, add nothing.
    EXPECT_EQ(full.LoadSMSCs(), 0);
}

TEST(LoadSMSCs, activeCentreIsLeftAsTheFileSetIt) {
    TSession s;
    s.LoadSMSCs();
    EXPECT_EQ(s.ActiveSMSC, nullptr);
}

// ---------------------------------------------------------------------------------------------
// Version

TEST(Version, oneTextForTheSessionAndTheProgram) {
    // The version must be two to four dot-separated groups of digits, and a new session's Ver
    // holds the same text.
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^\\d+(\\.\\d+){1,3}$"))
                    .match(version::Text())
                    .hasMatch())
        << version::Text().toStdString();
    EXPECT_EQ(TSession().Ver, version::Text());
}

}  // namespace
