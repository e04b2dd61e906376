// Account answers of the vendor service and the small rules of the balance display and the
// credential fields.
#include <memory>

#include "account/AccountAnswers.h"
#include "model/LineList.h"
#include "model/TSession.h"
#include "tests/support/TestSupport.h"

using namespace account;

namespace {

// A session that already holds account data, so that what an answer leaves alone shows.
struct Fixture {
    TSession s;
    TSMSCenter centre;
    // Two notices are already listed. After one apply the new notice is expected between them, and
    // a second apply of the same answer must not add it again.
    LineList notices{QStringList{QStringLiteral("1=first"), QStringLiteral("1=second")}};
    Fixture() {
        s.Login = QStringLiteral("old");
        s.Pswd = QStringLiteral("oldpw");
        s.Balance = QStringLiteral("77");
        s.Status = 5;
        s.EMail = QStringLiteral("old@example.ru");
        s.ClientName = QStringLiteral("Old client");
        s.Acts.Add(QStringLiteral("1=2 3"));
        s.Signs.Add(QStringLiteral("OLD"));
    }
    // Parses and applies in one step. The centre receives the login, password and signs along with
    // the session, and the new notice goes into `notices`.
    void Apply(const QString& answer) {
        ApplyAccountData(s, &centre, notices, ParseAccountAnswer(answer));
    }
};

// Colon-separated fields after the KV1 marker: login, password, status, balance, tariff, signs
// split by ';', notice, e-mail, client and treaty, then name=value requisites. "++" turns into a
// space, while the lone '+' of "+7495" stays.
const QString kWhole = QStringLiteral(
    "KV1:demo:pw:1:1000:0.95:Demo;VESTREL;demo;++:Новости++сервиса:d@example.ru:"
    "ООО++Ромашка:Д-1:dir=Иванов++Иван:inn=7701:ph=+7495");

}  // namespace

TEST(AccountAnswer, ElevenFieldsAndRequisitesAreTakenWhole) {
    Fixture f;
    const AccountData d = ParseAccountAnswer(kWhole);
    EXPECT_EQ(d.outcome, kCheckDone);
    f.Apply(kWhole);
    EXPECT_EQ(f.s.Login, "demo");
    EXPECT_EQ(f.centre.Login, "demo");
    EXPECT_EQ(f.s.Pswd, "pw");
    EXPECT_EQ(f.centre.Paswd, "pw");
    EXPECT_EQ(f.s.Status, 1);
    EXPECT_EQ(f.s.Balance, "1000");
    EXPECT_DOUBLE_EQ(f.s.Tarif, 0.95);
    // "demo" repeats "Demo" (letter case ignored), "++" is blank: both dropped.
    EXPECT_EQ(f.s.Signs.Lines(), (QStringList{"Demo", "VESTREL"}));
    EXPECT_EQ(f.centre.Signs.Lines(), (QStringList{"Demo", "VESTREL"}));
    EXPECT_EQ(f.notices.Lines(), (QStringList{"1=first", "1=Новости сервиса", "1=second"}));
    EXPECT_EQ(f.s.EMail, "d@example.ru");
    EXPECT_EQ(f.s.ClientName, "ООО Ромашка");
    EXPECT_EQ(f.s.Treaty, "Д-1");
    EXPECT_EQ(f.s.head_name, "Иванов Иван");
    EXPECT_EQ(f.s.inn, "7701");
    EXPECT_EQ(f.s.phone, "+7495");
    EXPECT_EQ(f.s.ogrn, "");  // missing item: empty
    // The act the fixture held is gone, even though this answer carried no acts.
    EXPECT_EQ(f.s.Acts.Count(), 0);
    f.Apply(kWhole);  // the same notice is not inserted twice
    EXPECT_EQ(f.notices.Count(), 3);
}

TEST(AccountAnswer, FailuresTakeWhatWasReadBeforeThem) {
    struct Case {
        const char* name;
        QString answer;
        int outcome;
        QString login, email, client, balance;
        int status;
    };
    // Status becomes 0 even when nothing came back, and on kError Balance becomes "0" and Status
    // -1. Fields read before the failing one are kept: in "status_not_integer" the login is taken,
    // but the e-mail after the bad status is not.
    const Case cases[] = {
        {"no_answer", "", kNoAnswer, "old", "old@example.ru", "Old client", "77", 0},
        {"no_marker", "KV2:demo:pw:1:1000", kNoMarker, "old", "old@example.ru", "Old client", "77",
         0},
        // Fields 0..8: 1 to 8 are taken, then field 9 is missing.
        {"nine_fields", "KV1:demo:pw:1:1000:0.95:Demo:note:d@example.ru", kError, "demo",
         "d@example.ru", "Old client", "0", -1},
        {"status_not_integer", "KV1:demo:pw:x:1000:0.95:Demo:n:e:c:t", kError, "demo",
         "old@example.ru", "Old client", "0", -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Fixture f;
        EXPECT_EQ(ParseAccountAnswer(c.answer).outcome, c.outcome);
        f.Apply(c.answer);
        EXPECT_EQ(f.s.Login, c.login);
        EXPECT_EQ(f.s.EMail, c.email);
        EXPECT_EQ(f.s.ClientName, c.client);
        EXPECT_EQ(f.s.Balance, c.balance);
        EXPECT_EQ(f.s.Status, c.status);
        EXPECT_EQ(f.s.Acts.Count(), 0);  // emptied before the request, whatever came back
    }
}

TEST(AccountAnswer, FieldRules) {
    // Empty balance keeps the old one; unreadable tariff is 0; a notice naming the program's
    // version is not shown.
    Fixture f;
    // Field 4 is empty, field 5 is "abc" and field 6 (signs) is empty. The notice is "версия "
    // followed by the session's own Ver, so both sign lists end empty and the notices stay at the
    // fixture's two.
    f.Apply(QStringLiteral("KV1:demo:pw:1::abc::версия++") + f.s.Ver + QStringLiteral(":e:c:t"));
    EXPECT_EQ(f.s.Balance, "77");
    EXPECT_DOUBLE_EQ(f.s.Tarif, 0.0);
    EXPECT_EQ(f.s.Signs.Count(), 0);
    EXPECT_EQ(f.centre.Signs.Count(), 0);
    EXPECT_EQ(f.notices.Count(), 2);
}

TEST(InvoiceAnswer, OneInvoiceWithItsValues) {
    // Items end with ';' and their fields split on '~': number, date, sum, status, text and SMS
    // count. Under the test main's Russian default locale numbers get decimal commas, so the price
    // 100.5 / 200 shows as "0,5".
    const InvoiceAnswer a =
        ParseInvoiceAnswer(QStringLiteral("A1~2014-03-05~100.5~1~++~200;"), 1000.0);
    ASSERT_TRUE(a.replace);
    EXPECT_FALSE(a.error);
    ASSERT_EQ(a.invoices.size(), 1u);
    const TInvoice& i = a.invoices[0];
    EXPECT_EQ(i.No, "A1");
    EXPECT_EQ(datetime::DateToText(i.Date_in), "05.03.2014");
    EXPECT_EQ(i.Summ, "100,5");
    EXPECT_EQ(i.Status, 1);
    EXPECT_EQ(i.Text, " ");
    EXPECT_EQ(i.SmsCnt, "200");
    EXPECT_EQ(i.SmsPrice, "0,5");
}

TEST(InvoiceAnswer, ItemsActsSortingAndErrors) {
    // There are six items before "end": three invoices, two '!act' items and a lone "x", which the
    // expectations show is neither counted nor treated as an error. Invoice 99 has an unreadable
    // date and 101 has 30 February, so both take the passed 42.0.
    const InvoiceAnswer a = ParseInvoiceAnswer(
        QStringLiteral("100~2014-01-02~50~0~a~5;99~bad~33.3~2~b~3.3;"
                       "!act~7~950.00~1000~2014-01-01~2014-01-31;!act~++~1~1~1~1;x;101~"
                       "2014-02-30~10~1~c~20;end"),
        42.0);
    ASSERT_TRUE(a.replace);
    EXPECT_FALSE(a.error);
    ASSERT_EQ(a.invoices.size(), 3u);
    // Descending by the No text: "99" > "101" > "100".
    EXPECT_EQ(a.invoices[0].No, "99");
    EXPECT_EQ(a.invoices[1].No, "101");
    EXPECT_EQ(a.invoices[2].No, "100");
    EXPECT_EQ(a.invoices[0].SmsPrice, "10,09");     // 33.3 / 3.3: not an integer, still a number
    EXPECT_DOUBLE_EQ(a.invoices[0].Date_in, 42.0);  // unreadable date: now
    EXPECT_DOUBLE_EQ(a.invoices[1].Date_in, 42.0);  // 30 February
    EXPECT_EQ(a.invoices[2].SmsPrice, "0");         // 10 SMS or fewer
    ASSERT_EQ(a.acts.size(), 1u);                   // "++" as No is blank: skipped
    EXPECT_EQ(a.acts[0].No, "7");
    EXPECT_EQ(a.acts[0].ms, "950.00");
    EXPECT_EQ(a.acts[0].sms_sent, "1000");
    EXPECT_EQ(a.acts[0].date_end, "2014-01-31");

    TSession s;
    s.Invoices.push_back(std::make_unique<TInvoice>());
    ApplyInvoiceAnswer(s, a);
    // The session's one blank invoice is replaced, not added to. The act becomes the list line
    // "7=950.00 1000" (number, ms, sms_sent) with the whole TAct object attached to it.
    EXPECT_EQ(s.Invoices.size(), 3u);
    ASSERT_EQ(s.Acts.Count(), 1);
    EXPECT_EQ(s.Acts[0], "7=950.00 1000");
    EXPECT_EQ(s.Acts.Object<TAct>(0)->date_start, "2014-01-01");

    // One item (or none) leaves the invoices alone; a short item ends in the error outcome
    // with the items before it kept.
    EXPECT_FALSE(ParseInvoiceAnswer(QStringLiteral("A1~2014-03-05~1~1~a~1"), 0).replace);
    const InvoiceAnswer bad =
        ParseInvoiceAnswer(QStringLiteral("A1~2014-03-05~1~1~a~1;A2~2014-03-05~1;end"), 0);
    EXPECT_TRUE(bad.error);
    EXPECT_EQ(bad.invoices.size(), 1u);
    // Balance is set beforehand so that the error outcome's reset to "0" shows. Status -1 matches
    // the account-answer error.
    s.Balance = QStringLiteral("5");
    ApplyInvoiceAnswer(s, bad);
    EXPECT_EQ(s.Balance, "0");
    EXPECT_EQ(s.Status, -1);
}

TEST(InvoiceAnswer, EqualNumbersKeepTheirOrder) {
    // The two invoices numbered "5" keep the order they came in, so the descending sort has to be
    // stable; "7" goes first.
    const InvoiceAnswer a = ParseInvoiceAnswer(
        QStringLiteral("5~2014-01-02~50~0~first~5;7~2014-01-02~50~0~x~5;"
                       "5~2014-01-02~50~0~second~5;end"),
        42.0);
    QStringList order;
    for (const TInvoice& inv : a.invoices) order << inv.No + inv.Text;
    EXPECT_EQ(order, QStringList({"7x", "5first", "5second"}));
}

TEST(TicketAnswer, StatesAndTexts) {
    TSession s;
    for (const char* id : {"17", "18", "19"}) {
        auto t = std::make_unique<TTicket>();
        t->ID = QLatin1String(id);
        s.Tickets.push_back(std::move(t));
    }
    // Ticket 18 gets status 3, and OpenTicketIds leaves it out; each remaining id is followed by
    // ';'.
    s.Tickets[1]->Status = 3;
    EXPECT_EQ(OpenTicketIds(s), "17;19;");
    const auto states =
        ParseTicketAnswer(QStringLiteral("17=2Готово++к++работе;19=3скидка++50--;20=x;"));
    EXPECT_EQ(ApplyTicketStates(s, states), 2);
    EXPECT_EQ(s.Tickets[0]->Status, 2);
    EXPECT_EQ(s.Tickets[0]->Text_out, "Готово к работе");
    EXPECT_EQ(s.Tickets[2]->Status, 3);
    EXPECT_EQ(s.Tickets[2]->Text_out, "скидка 50%");
}

TEST(UpdateAnswer, Kinds) {
    struct Case {
        QString answer;
        UpdateOffer::Kind kind;
        QString version;
    };
    // The version is what follows "KV1:", with the line end dropped. "0" there means Current, and
    // a missing colon or another marker gives Nothing.
    const Case cases[] = {
        {"KV1:0", UpdateOffer::Current, ""},
        {"KV1:1.08.0.1", UpdateOffer::NewVersion, "1.08.0.1"},
        {"KV1:1.08.0.1\r\n", UpdateOffer::NewVersion, "1.08.0.1"},
        {"KV1", UpdateOffer::Nothing, ""},
        {"KV2:1.08", UpdateOffer::Nothing, ""},
        {"", UpdateOffer::Nothing, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.answer.toStdString());
        const UpdateOffer o = ParseUpdateAnswer(c.answer);
        EXPECT_EQ(o.kind, c.kind);
        EXPECT_EQ(o.version, c.version);
    }
}

TEST(BalanceDisplay, NoticesAndTexts) {
    struct Case {
        QString balance;
        BalanceNotice::Kind kind;
        const char* colour;
        bool sending;
    };
    // Only the exact text "0" counts as Zero and stops sending, while "0.00", negatives and "--"
    // give no notice. Both '.' and ',' are read as the decimal point, and 9.99 is still Low while
    // 10 is Good.
    const Case cases[] = {
        {"0", BalanceNotice::Zero, "$000000FF", false},
        {"0.00", BalanceNotice::None, "", true},
        {"9.99", BalanceNotice::Low, "$000080FF", true},
        {"9,99", BalanceNotice::Low, "$000080FF", true},
        {"10", BalanceNotice::Good, "$00008000", true},
        {"10.01", BalanceNotice::Good, "$00008000", true},
        {"--", BalanceNotice::None, "", true},
        {"-5", BalanceNotice::None, "", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.balance.toStdString());
        const BalanceNotice n = BalanceNoticeFor(c.balance);
        EXPECT_EQ(n.kind, c.kind);
        EXPECT_EQ(n.colour, QLatin1String(c.colour));
        EXPECT_EQ(n.sendingAllowed, c.sending);
        EXPECT_EQ(n.text.isEmpty(), c.kind == BalanceNotice::None);
    }
    EXPECT_EQ(BalanceNoticeFor("0").text, "Ваш баланс равен 0, рекомендуем его пополнить");
    // With 0 the unit is СМС and with 5 it is Руб.; the balance text itself passes through
    // unchanged.
    EXPECT_EQ(BalanceText("1000", 0), "1000 СМС");
    EXPECT_EQ(BalanceText("12,5", 5), "12,5 Руб.");
}

TEST(CredentialFields, TagRuleInEitherOrder) {
    struct Step {
        char field;  // 'l' login, 'p' password
        int tag;
        bool enabled;
    };
    struct Case {
        const char* name;
        std::vector<Step> steps;
    };
    // Tags seen are 1 after a login edit, 2 after a password edit and 3 once both are edited. A
    // later login edit drops back to 1 and disables the button, while a later password edit shows
    // 2 and keeps it enabled.
    const Case cases[] = {
        {"login_only", {{'l', 1, false}, {'l', 1, false}}},
        {"password_only", {{'p', 2, false}, {'p', 2, false}}},
        {"login_then_password", {{'l', 1, false}, {'p', 3, true}}},
        {"password_then_login", {{'p', 2, false}, {'l', 3, true}}},
        // The login edited again after both: disabled until the password is edited again.
        {"login_again", {{'l', 1, false}, {'p', 3, true}, {'l', 1, false}, {'p', 3, true}}},
        {"password_again_keeps", {{'l', 1, false}, {'p', 3, true}, {'p', 2, true}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CredentialsEdit st;
        for (const Step& step : c.steps) {
            st = step.field == 'l' ? AfterLoginEdit(st) : AfterPasswordEdit(st);
            EXPECT_EQ(st.tag, step.tag);
            EXPECT_EQ(st.buttonEnabled, step.enabled);
        }
    }
}

TEST(CredentialFields, CutAndEnablingRule) {
    // Text over nine characters is trimmed and cut to its first nine. Text of nine or fewer is
    // returned untouched, spaces included, as " abc " shows.
    EXPECT_EQ(CutCredential("abcdefghijkl"), "abcdefghi");
    EXPECT_EQ(CutCredential("  abcdefghijkl "), "abcdefghi");
    EXPECT_EQ(CutCredential("abcdefghi"), "abcdefghi");
    EXPECT_EQ(CutCredential(" abc "), " abc ");
    struct Case {
        const char* name;
        QString login, password, confirmation;
        bool enabled;
    };
    // The current pair is "old"/"pw". These cases allow a request when the login is non-empty, the
    // confirmation equals the password, and the login or password differs from the current pair.
    const Case cases[] = {
        {"new_login", "new", "pw", "pw", true},    {"new_password", "old", "pw2", "pw2", true},
        {"same_as_now", "old", "pw", "pw", false}, {"mismatch", "new", "pw", "pX", false},
        {"empty_login", "", "pw", "pw", false},    {"empty_confirmation", "new", "pw", "", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CanRequestCredentialChange(c.login, c.password, c.confirmation, "old", "pw"),
                  c.enabled)
            << c.name;
    // The client-check answer "1" maps to -1, and "0" or empty maps to -2. The change answers "1",
    // "0" and "-1" map to 1, -1 and -2.
    EXPECT_EQ(CheckClientOutcome("1"), -1);
    EXPECT_EQ(CheckClientOutcome("0"), -2);
    EXPECT_EQ(CheckClientOutcome(""), -2);
    EXPECT_EQ(ChangeCredentialsOutcome("1"), 1);
    EXPECT_EQ(ChangeCredentialsOutcome("0"), -1);
    EXPECT_EQ(ChangeCredentialsOutcome("-1"), -2);
}
