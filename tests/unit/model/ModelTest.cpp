// The data model's own operations: contact copy, proxy text, installation identifier, the
// service date text, the time-zone offset and the first-run content.
#include <QRegularExpression>

#include <cstdlib>
#include <ctime>

#include "model/TSession.h"
#include "tests/support/TestSupport.h"

namespace {

// ---------------------------------------------------------------------------------------------
// TContact.CopyDataFrom

TContact FilledContact() {
    // Every field holds a non-default value, so any field left out of the copy shows up.
    TContact c;
    c.Phon = "+79001234567";
    c.FName = "Иван";
    c.MName = "Петрович";
    c.LName = "Сидоров";
    c.BDate = 30000;
    c.EMail = "ivan@example.ru";
    c.F1 = "поле 1";
    c.F2 = "поле 2";
    c.F3 = 40000.5;
    c.Info = "заметка";
    c.Status = -1;
    c.Status1 = 1;
    c.MCnt = 7;
    c.Field_1 = true;
    return c;
}

void ExpectSameFields(const TContact& a, const TContact& b) {
    EXPECT_EQ(a.Phon, b.Phon);
    EXPECT_EQ(a.FName, b.FName);
    EXPECT_EQ(a.MName, b.MName);
    EXPECT_EQ(a.LName, b.LName);
    EXPECT_EQ(a.BDate, b.BDate);
    EXPECT_EQ(a.EMail, b.EMail);
    EXPECT_EQ(a.F1, b.F1);
    EXPECT_EQ(a.F2, b.F2);
    EXPECT_EQ(a.F3, b.F3);
    EXPECT_EQ(a.Info, b.Info);
    EXPECT_EQ(a.Status, b.Status);
    EXPECT_EQ(a.Status1, b.Status1);
    EXPECT_EQ(a.MCnt, b.MCnt);
    EXPECT_EQ(a.Field_1, b.Field_1);
}

TEST(CopyDataFrom, CarriesEveryFieldWithTheSelection) {
    const TContact source = FilledContact();
    TContact target;
    EXPECT_EQ(target.CopyDataFrom(source), 0);
    ExpectSameFields(target, source);

    // and back to defaults: nothing is merged, every field is overwritten
    EXPECT_EQ(target.CopyDataFrom(TContact()), 0);
    ExpectSameFields(target, TContact());
}

TEST(CopyDataFrom, OntoItselfChangesNothing) {
    TContact c = FilledContact();
    // Copying a contact onto itself must leave every field as it was.
    EXPECT_EQ(c.CopyDataFrom(c), 0);
    ExpectSameFields(c, FilledContact());
}

// ---------------------------------------------------------------------------------------------
// TSession.GetProxyAsString

struct ProxyCase {
    const char* name;
    QString server, port, user, pass;
    QString text;
};
class ProxyText : public ::testing::TestWithParam<ProxyCase> {};
// An empty server gives an empty text. Otherwise the four fields are joined with CRLF and the
// joined text is trimmed at both ends, so trailing empty fields and blanks vanish while an empty
// field in the middle stays.
TEST_P(ProxyText, JoinsTheFourLines) {
    TSession s;
    s.Proxy_Server = GetParam().server;
    s.Proxy_Port = GetParam().port;
    s.Proxy_User = GetParam().user;
    s.Proxy_Pass = GetParam().pass;
    EXPECT_EQ(s.GetProxyAsString(), GetParam().text);
}
INSTANTIATE_TEST_SUITE_P(
    Proxy, ProxyText,
    ::testing::Values(
        ProxyCase{"no_server_no_proxy", "", "3128", "user", "pass", ""},
        ProxyCase{"server_and_port_only", "proxy.local", "3128", "", "", "proxy.local\r\n3128"},
        ProxyCase{"all_four", "10.0.0.1", "8080", "иван", "секрет",
                  "10.0.0.1\r\n8080\r\nиван\r\nсекрет"},
        ProxyCase{"empty_port_inside_kept", "proxy", "", "u", "", "proxy\r\n\r\nu"},
        ProxyCase{"blanks_at_the_ends_removed", "  proxy", "3128", "", " \t", "proxy\r\n3128"}),
    [](const auto& i) { return std::string(i.param.name); });

// ---------------------------------------------------------------------------------------------
// Installation identifier

struct SerialCase {
    const char* name;
    quint32 serial;
    QString id;
};
class InstallationId : public ::testing::TestWithParam<SerialCase> {};
TEST_P(InstallationId, FiveDigitsEachHalf) {
    EXPECT_EQ(InstallationIdFromSerial(GetParam().serial), GetParam().id);
}
// The high and low 16 bits are each written in decimal, padded on the right with zeros to five
// digits, and joined with '-'. For example, 0x1234ABCD has 0x1234 = 4660 → "46600" and 0xABCD =
// 43981 → "43981".
INSTANTIATE_TEST_SUITE_P(
    Serials, InstallationId,
    ::testing::Values(SerialCase{"both_halves", 0x1234ABCDu, "46600-43981"},
                      SerialCase{"one_digit_halves", (7u << 16) | 1u, "70000-10000"},
                      SerialCase{"zero", 0u, "00000-00000"},
                      SerialCase{"largest", 0xFFFFFFFFu, "65535-65535"},
                      SerialCase{"low_half_only", 0x0000FFFFu, "00000-65535"},
                      SerialCase{"two_digits", (12u << 16) | 345u, "12000-34500"}),
    [](const auto& i) { return std::string(i.param.name); });

TEST(InstallationId, OfThisMachineIsElevenCharactersAndStable) {
    // Reads this machine's identifier twice: it must match the format and come out the same both
    // times.
    const QString id = GetInstallationId();
    EXPECT_TRUE(QRegularExpression("^\\d{5}-\\d{5}$").match(id).hasMatch()) << id.toStdString();
    EXPECT_EQ(GetInstallationId(), id);
}

// ---------------------------------------------------------------------------------------------
// IsoDateToLocalText

TEST(IsoDateToLocalText, ReordersTheDateAndDropsTheTime) {
    // Only the date part of the ISO text is used, rewritten as day.month.year.
    EXPECT_EQ(IsoDateToLocalText("2014-03-05 10:00:00"), "05.03.2014");
    EXPECT_EQ(IsoDateToLocalText("2014-12-31"), "31.12.2014");
}

TEST(IsoDateToLocalText, EmptyGivesNow) {
    const TDateTime before = datetime::Now();
    TDateTime read = 0;
    ASSERT_TRUE(datetime::TextToDateTime(IsoDateToLocalText(""), &read));
    // the text holds whole seconds
    EXPECT_GE(read, before - 1.0 / 86400);
    EXPECT_LE(read, datetime::Now() + 1.0 / 86400);
}

// ---------------------------------------------------------------------------------------------
// Time-zone offset

// Sets the process's time zone for one test (POSIX zone texts need no zone database).
class TimeZone {
public:
    // Stores the current TZ, if any, and sets the new one. The destructor restores the old value
    // or unsets TZ, so no other test in the process sees the zone.
    explicit TimeZone(const char* tz) {
        // The text getenv points to can change on the next setenv, so it is copied into a string
        // first.
        if (const char* old = std::getenv("TZ")) {
            old_ = old;
            hadOld_ = true;
        }
        Set(tz);
    }
    ~TimeZone() {
        if (hadOld_) {
            Set(old_.c_str());
        } else {
            unsetenv("TZ");
            // tzset makes the C library reread TZ; without it the old zone would stay in effect.
            tzset();
        }
    }

private:
    static void Set(const char* tz) {
        setenv("TZ", tz, 1);
        tzset();
    }
    std::string old_;
    bool hadOld_ = false;
};

struct DeltaCase {
    const char* name;
    const char* tz;
    int utcHour;
    int delta;
};
class Delta : public ::testing::TestWithParam<DeltaCase> {};
TEST_P(Delta, LocalHourMinusUtcHourMinusThree) {
    TimeZone zone(GetParam().tz);
    // The moment is fixed in UTC and placed at half past the hour, so the hour alone decides the
    // result.
    const QDateTime moment(QDate(2020, 1, 15), QTime(GetParam().utcHour, 30), Qt::UTC);
    EXPECT_EQ(DeltaFromClocks(moment), GetParam().delta);
}
// The result is the local offset from UTC minus three hours, taking the date change into account.
// Vladivostok at 20:30 UTC is 06:30 the next day, and 6 − 20 + 24 − 3 = 7. Los Angeles at 03:30
// UTC is 19:30 the day before, and 19 − 3 − 24 − 3 = −11.
INSTANTIATE_TEST_SUITE_P(
    Zones, Delta,
    // POSIX zone texts count west positive: "MSK-3" is three hours ahead of UTC.
    ::testing::Values(DeltaCase{"moscow_noon", "MSK-3", 12, 0},
                      DeltaCase{"moscow_after_local_midnight", "MSK-3", 22, 0},
                      DeltaCase{"yekaterinburg", "YEKT-5", 12, 2}, DeltaCase{"utc", "UTC0", 12, -3},
                      DeltaCase{"vladivostok_next_day", "VLAT-10", 20, 7},
                      DeltaCase{"los_angeles_previous_day", "PST8", 3, -11}),
    [](const auto& i) { return std::string(i.param.name); });

// ---------------------------------------------------------------------------------------------
// TSession creation and first-run content

TEST(SessionCreation, StartsWithItsDefaults) {
    const TDateTime before = datetime::Now();
    TSession s;
    EXPECT_DOUBLE_EQ(s.Tarif, 0.95);
    EXPECT_EQ(s.Status, 0);
    EXPECT_EQ(s.Ver, "1.07.7.3");
    EXPECT_EQ(s.Balance, "0");
    EXPECT_EQ(s.P, nullptr);
    EXPECT_EQ(s.ActiveSMSC, nullptr);
    // The session's Date is set when it is built, so it falls between the two readings of Now.
    EXPECT_GE(s.Date, before);
    EXPECT_LE(s.Date, datetime::Now());
    EXPECT_TRUE(s.ABooks.empty() && s.Mailings.empty() && s.Templates.empty());
}

// A session without an address book receives one book, one group holding the support contact, one
// template, and one mailing that shares that contact. A second call adds nothing because a book
// now exists.
TEST(SessionCreation, InitLoadingAddsFirstRunContentOnce) {
    TSession s;
    s.InitLoading();
    ASSERT_EQ(s.ABooks.size(), 1u);
    const TABook& book = *s.ABooks[0];
    EXPECT_EQ(book.Name, "Korvana");
    EXPECT_EQ(book.Status, 0);
    EXPECT_TRUE(book.Contacts.empty());
    ASSERT_EQ(book.Groups.size(), 1u);
    const TGroup& group = *book.Groups[0];
    EXPECT_EQ(group.Name, "Техподдержка");
    ASSERT_EQ(group.Contacts.size(), 1u);
    const ContactPtr& support = group.Contacts[0];
    // ClearPhon leaves the stored phone unchanged, so it is already in cleaned form.
    EXPECT_EQ(support->Phon, TContact::ClearPhon(support->Phon));
    EXPECT_TRUE(support->Phon.startsWith("+7"));
    EXPECT_EQ(support->FName, "Korvana");
    EXPECT_EQ(support->LName, "Техподдержка");

    ASSERT_EQ(s.Templates.size(), 1u);
    EXPECT_EQ(s.Templates[0]->Name, "С днем рождения!");
    EXPECT_EQ(s.Templates[0]->Text, "%I, с днем рожения!");

    ASSERT_EQ(s.Mailings.size(), 1u);
    const TMailing& mailing = *s.Mailings[0];
    EXPECT_EQ(mailing.Name, "Поздравление");
    EXPECT_EQ(mailing.Sign, "VESTREL");
    EXPECT_EQ(mailing.Text, "%I, поздравляем с установкой очередной копии программы!");
    ASSERT_EQ(mailing.Contacts.size(), 1u);
    // the very object of the group: an edit of the contact shows in the mailing
    EXPECT_EQ(mailing.Contacts[0].get(), support.get());

    s.InitLoading();
    EXPECT_EQ(s.ABooks.size(), 1u);
    EXPECT_EQ(s.Templates.size(), 1u);
    EXPECT_EQ(s.Mailings.size(), 1u);
}

// Only the presence of an address book is checked: a single empty book is enough to skip the
// template and the mailing.
TEST(SessionCreation, InitLoadingLeavesAnExistingSessionAlone) {
    TSession s;
    s.ABooks.push_back(std::make_unique<TABook>());
    s.InitLoading();
    EXPECT_EQ(s.ABooks.size(), 1u);
    EXPECT_TRUE(s.Templates.empty());
    EXPECT_TRUE(s.Mailings.empty());
}

// Contacts are shared between owners. Clearing the books leaves the mailing as the support
// contact's only owner, and clearing the mailings releases it.
TEST(SessionCreation, SupportContactOutlivesTheGroupInTheMailing) {
    TSession s;
    s.InitLoading();
    std::weak_ptr<TContact> contact = s.Mailings[0]->Contacts[0];
    s.ABooks.clear();
    ASSERT_FALSE(contact.expired());
    EXPECT_EQ(contact.lock()->FName, "Korvana");
    s.Mailings.clear();
    EXPECT_TRUE(contact.expired());
}

}  // namespace
