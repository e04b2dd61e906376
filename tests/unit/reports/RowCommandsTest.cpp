/*
 * Checks the commands run on selected report rows. One turns phones into a new mailing and adds an
 * address book only for phones that no book holds yet. The other plans a resend as one send-now
 * job per row and runs those jobs in order. The fixture logs in as demo, gives the session one
 * book holding +79000000001, and fixes `now`, whose text names the mailings and books that get
 * created.
 */
#include <gtest/gtest.h>

#include "account/reports/RowCommands.h"
#include "model/TSession.h"
#include "tests/support/ModelBuilders.h"

using namespace reports;

namespace {

struct RowCommandsTest : ::testing::Test {
    void SetUp() override {
        session.Login = "demo";
        session.Pswd = "demo";
        testsupport::AddBook(session, "Клиенты")->Contacts = {
            testsupport::Contact("+79000000001", "Known")};
    }
    TSession session;
    // Adding 0.5 day puts `now` at noon, which is why the names end in 12:00:00.
    const TDateTime now = datetime::EncodeDate(2026, 12, 13) + 0.5;
};

}  // namespace

// Both cases run on the same session, so Mailings[0] comes from the first case. In the first case
// both phones are the known one, giving one recipient and no book. In the second, the repeated new
// phone is taken once, giving 2 recipients and a new book holding only 79000000002.
TEST_F(RowCommandsTest, NewMailingTakesEachPhoneOnceAndKeepsTheBookOnlyWithNewContacts) {
    const struct {
        QStringList phones;
        std::size_t recipients;
        bool book;
    } cases[] = {
        {{"+79000000001", "+79000000001"}, 1, false},
        {{"+79000000002", "+79000000001", "+79000000002"}, 2, true},
    };
    for (const auto& k : cases) {
        const std::size_t books = session.ABooks.size();
        const NewMailing made = MailingForPhones(session, k.phones, now);
        ASSERT_TRUE(made.mailing);
        EXPECT_EQ(made.mailing, session.Mailings.back().get());
        EXPECT_EQ(made.mailing->Name, "Рассылка 13.12.2026 12:00:00");
        EXPECT_EQ(made.mailing->Contacts.size(), k.recipients);
        EXPECT_EQ(made.book != nullptr, k.book);
        EXPECT_EQ(session.ABooks.size(), books + (k.book ? 1 : 0));
    }
    // The existing contact is shared, not copied.
    EXPECT_EQ(session.Mailings[0]->Contacts[0], session.ABooks[0]->Contacts[0]);
    EXPECT_EQ(session.ABooks.back()->Name, "Адресная книга 13.12.2026 12:00:00");
    EXPECT_EQ(session.ABooks.back()->Contacts.size(), 1u);
}

// PlanResend copies each row's sign and text into its job's mailing and keeps those mailings out
// of session.Mailings. Each job's `only` list holds just that row's contact, and the plan's book
// gathers the one unknown phone, 79000000003.
TEST_F(RowCommandsTest, ResendMakesOneSendNowPerRowWithoutKeepingMailings) {
    const ResendPlan plan = PlanResend(
        session, {{"+79000000001", "Shop", "Hi 50%"}, {"+79000000003", "Other", "Bye"}}, now);
    ASSERT_EQ(plan.jobs.size(), 2u);
    EXPECT_EQ(plan.jobs[0].mailing.Text, "Hi 50%");
    EXPECT_EQ(plan.jobs[0].mailing.Sign, "Shop");
    EXPECT_EQ(plan.jobs[1].signBoxText, "Other");
    ASSERT_EQ(plan.jobs[1].only.size(), 1u);
    EXPECT_EQ(plan.jobs[1].only[0]->Phon, "+79000000003");
    EXPECT_TRUE(session.Mailings.empty());
    ASSERT_TRUE(plan.book);
    EXPECT_EQ(plan.book->Contacts.size(), 1u);

    // The worker runs them in order and counts them.
    std::vector<messaging::SendJob> jobs = plan.jobs;
    QStringList posted;
    // Each job's post is replaced, so nothing goes over the network. The lambda records the
    // request's "to=" value up to the line end and returns a fixed answer, which RunResend reads
    // as outcomes with Cnt 1.
    for (auto& j : jobs)
        j.post = [&](const service::ServiceCall& call) {
            posted << call.Request().section("to=", 1).section("\r\n", 0, 0);
            return service::Answer::Text(QStringLiteral("79000000001=1001;"));
        };
    // RunResend adds to this shared counter once per job, so it reaches 2 after both jobs have
    // run.
    auto done = std::make_shared<std::atomic<int>>(0);
    const auto outcomes = RunResend(jobs, done);
    EXPECT_EQ(done->load(), 2);
    EXPECT_EQ(posted, QStringList({"79000000001;", "79000000003;"}));
    ASSERT_EQ(outcomes.size(), 2u);
    EXPECT_EQ(outcomes[0].Cnt, 1);
}
