// The start password: what the loader asks for and accepts, and how the settings row shows
// and rebuilds the stored text.
#include "model/StartPassword.h"
#include "tests/support/TestSupport.h"

namespace {

struct LoaderCase {
    const char* name;
    QString stored;
    bool asks;
    QString typed;
    bool unlocks;
};
class StartPasswordAtStart : public ::testing::TestWithParam<LoaderCase> {};
TEST_P(StartPasswordAtStart, asksAndCompares) {
    const LoaderCase& c = GetParam();
    // The cases show that the loader trims the stored text and asks only when it then starts with
    // "1". The password is what follows that single "1" ("11x" leaves "1x"), and both sides are
    // trimmed before an exact, case-sensitive compare.
    EXPECT_EQ(startpassword::AskedAtStart(c.stored), c.asks);
    EXPECT_EQ(startpassword::Unlocks(c.stored, c.typed), c.unlocks);
}
INSTANTIATE_TEST_SUITE_P(
    Rules, StartPasswordAtStart,
    ::testing::Values(LoaderCase{"right", "1secret", true, "secret", true},
                      LoaderCase{"wrong", "1secret", true, "secre", false},
                      LoaderCase{"case_matters", "1secret", true, "Secret", false},
                      LoaderCase{"blanks_around_both_ignored", " 1secret ", true, "  secret ",
                                 true},
                      LoaderCase{"empty_password_empty_box", "1", true, "", true},
                      LoaderCase{"empty_password_blank_box", "1", true, "  ", true},
                      LoaderCase{"zero_does_not_ask", "0secret", false, "0secret", true},
                      LoaderCase{"only_first_one_removed", "11x", true, "1x", true},
                      LoaderCase{"empty_stored_does_not_ask", "", false, "", true}),
    [](const auto& i) { return std::string(i.param.name); });

TEST(StartPasswordSettingsRow, showsTheStoredTextAsTheRowReadsIt) {
    // The settings row reads the untrimmed first character: only "1" shows the box ticked, and
    // ShownPassword drops that first character whether it is "1" or "0".
    EXPECT_TRUE(startpassword::ShownAsAsked("1secret"));
    EXPECT_EQ(startpassword::ShownPassword("1secret"), "secret");
    EXPECT_FALSE(startpassword::ShownAsAsked("0secret"));
    EXPECT_EQ(startpassword::ShownPassword("0secret"), "secret");
    // The row does not trim: a leading blank is not a "1".
    EXPECT_FALSE(startpassword::ShownAsAsked(" 1secret"));
    EXPECT_EQ(startpassword::ShownPassword(""), "");
}

struct EncodeCase {
    const char* name;
    bool checked;
    QString text;
    QString fromCheckBox;
    QString fromPasswordBox;
};
class StartPasswordEncode : public ::testing::TestWithParam<EncodeCase> {};
TEST_P(StartPasswordEncode, rebuildsPrgPswd) {
    const EncodeCase& c = GetParam();
    // Both builders put "1" or "0" before the trimmed text. They differ only when that text is
    // blank: ticking the box then stores "1", while clearing the password box stores "0".
    EXPECT_EQ(startpassword::FromCheckBox(c.checked, c.text), c.fromCheckBox);
    EXPECT_EQ(startpassword::FromPasswordBox(c.checked, c.text), c.fromPasswordBox);
}
INSTANTIATE_TEST_SUITE_P(
    Rules, StartPasswordEncode,
    ::testing::Values(EncodeCase{"checked", true, " secret ", "1secret", "1secret"},
                      EncodeCase{"unchecked", false, "secret", "0secret", "0secret"},
                      // Ticking the box with an empty password asks for an empty one; typing
                      // it away keeps the password off.
                      EncodeCase{"checked_empty", true, "  ", "1", "0"},
                      EncodeCase{"unchecked_empty", false, "", "0", "0"}),
    [](const auto& i) { return std::string(i.param.name); });

TEST(StartPasswordRoundTrip, whatTheRowStoresTheLoaderAccepts) {
    for (const QString& password :
         {QStringLiteral("secret"), QStringLiteral("1"), QStringLiteral("пароль 2")}) {
        // The stored text is "1" followed by the password, so "1" is stored as "11" and must
        // survive the one-character strip. The inner blank in "пароль 2" must also survive the
        // trimming.
        const QString stored = startpassword::FromPasswordBox(true, password);
        EXPECT_TRUE(startpassword::AskedAtStart(stored)) << stored.toStdString();
        EXPECT_TRUE(startpassword::Unlocks(stored, password)) << stored.toStdString();
        EXPECT_EQ(startpassword::ShownPassword(stored), password);
    }
}

}  // namespace
