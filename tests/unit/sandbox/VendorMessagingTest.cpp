/*
 * Drives the vendor's messaging scripts through the fixture: immediate, scheduled and batch sends,
 * per-recipient text inserts, delivery statuses that change as the fixture clock advances, and the
 * sent-message lists. Most answers are "phone=value;" or "id=value;" lists, read with Values. A
 * parameterized suite then checks that malformed or unauthorized requests each get the failure
 * answer "0".
 */
#include <QRegularExpression>

#include "tests/unit/sandbox/VendorFixture.h"

namespace {

// "phone=value;..." -> values in order.
QStringList Values(const QString& answer) {
    // The part before '=' is dropped. Empty items from a trailing ';' are skipped, and an item
    // without '=' contributes an empty string.
    QStringList values;
    for (const QString& item : answer.split(QLatin1Char(';'), Qt::SkipEmptyParts))
        values << item.section(QLatin1Char('='), 1);
    return values;
}

}  // namespace

TEST_F(VendorTest, SendNowChargesAcceptedRecipientsAndAnswersPerPhone) {
    // Three recipients, one blacklisted: the program sends two phones and smscnt 3.
    const QString answer =
        SendNow(QStringLiteral("79001234567;79161234590;"), QStringLiteral("Добрый день"));
    // Each accepted phone gets 1 followed by a number whose first digit is not zero. The balance
    // falls by 2, one per accepted recipient, from 1000 to 998.
    EXPECT_TRUE(
        QRegularExpression(QStringLiteral("^79001234567=1[1-9]\\d+;79161234590=1[1-9]\\d+;$"))
            .match(answer)
            .hasMatch())
        << answer.toStdString();
    EXPECT_EQ(vendor_->Balance(QStringLiteral("demo")), 998);
}

TEST_F(VendorTest, RecipientsThatCannotBeServedGetZero) {
    // A batch send with empty parameters must change nothing.
    vendor_->Handle(QStringLiteral("vestrel_send_bsms.php"), {});  // no effect, no crash
    const QString answer =
        SendNow(QStringLiteral("12345;79001234567;"), QString(71, QChar(0x0416)));  // 2 SMS
    EXPECT_TRUE(answer.startsWith(QStringLiteral("12345=0;79001234567=1"))) << answer.toStdString();
    EXPECT_EQ(vendor_->Balance(QStringLiteral("demo")), 998);
    // The default account has 100 SMS: the 51st two-SMS recipient no longer fits.
    QString to;
    // Builds 51 phones, from 79001234510 to 79001234560.
    for (int i = 0; i < 51; ++i) to += QStringLiteral("790012345%1;").arg(i + 10);
    const QStringList values =
        Values(Ask("vestrel_send_sms_1.07.8.php", {{"login", "defualt"},
                                                   {"passwd", "907153"},
                                                   {"hid", ""},
                                                   {"date_send", ""},
                                                   {"status", "0"},
                                                   {"sign", ""},
                                                   {"smscnt", "102"},
                                                   {"to", to},
                                                   {"txt", QString(71, QChar(0x0416))}}));
    // Recipients are served in order until the balance runs out: 50 recipients at 2 SMS each use
    // all 100, and the 51st gets 0, leaving the balance at exactly 0.
    ASSERT_EQ(values.size(), 51);
    EXPECT_NE(values[49], QStringLiteral("0"));
    EXPECT_EQ(values[50], QStringLiteral("0"));
    EXPECT_EQ(vendor_->Balance(QStringLiteral("defualt")), 0);
}

TEST_F(VendorTest, InsertsAndPercentResolvedPerRecipient) {
    // Each placeholder maps to a ';'-separated list holding one value per recipient, in order. In
    // the list answer "50++" comes back as "50%", and blanks appear as "++".
    SendNow(QStringLiteral("79001234567;79261234501;"), QStringLiteral("/_I_/ /_F_/, скидка 50++"),
            QStringLiteral("/_F_/=Иванова;Петров;~/_I_/=Анна;Олег;~"));
    const QString list =
        Ask("vestrel_get_msg_srv.php", {{"date_start", "2026-03-04"}, {"date_end", "2026-03-06"}});
    EXPECT_TRUE(list.startsWith(QStringLiteral("1;")));
    EXPECT_TRUE(list.contains(QStringLiteral(
        "txt=Анна++Иванова,++скидка++50%~ds=2026-03-05++12:00:00~sg=Demo~p=79001234567~s=3;")))
        << list.toStdString();
    EXPECT_TRUE(list.contains(QStringLiteral("txt=Олег++Петров,++скидка++50%~")));
    EXPECT_TRUE(list.contains(QStringLiteral("stat=МегаФон~st=В++очереди~nst=3~cnt=1~cnt_sms=1")))
        << list.toStdString();
    // A period after the send date lists only the leading "1;", and the e-mail list shows none of
    // the SMS.
    EXPECT_EQ(Ask("vestrel_get_msg_srv_1.php",
                  {{"date_start", "2026-03-06"}, {"date_end", "2026-03-07"}}),
              QStringLiteral("1;"));
    EXPECT_EQ(Ask("vestrel_get_eml_msg_srv.php",
                  {{"date_start", "2026-03-04"}, {"date_end", "2026-03-06"}}),
              QStringLiteral("1;"));
}

TEST_F(VendorTest, StatusesMoveFromQueuedToFinal) {
    const QStringList values =
        Values(SendNow(QStringLiteral("79001234567;79001234590;"), QStringLiteral("Hi")));
    // mid(1) drops the leading 1 that marks an accepted phone, leaving the message id.
    const QString a = values[0].mid(1), b = values[1].mid(1);
    const auto check = [&] {
        return Ask("vestrel_chk_msg_statuses_1075.php",
                   {{"msg_ids", a + ";" + b + ";999;junk;"}, {"smsc_id", "1"}});
    };
    // The unknown id 999 and "junk" are left out of the answer. Both messages start at 3, show 2
    // after 3000 ms, and reach their final codes by 6000 ms: 1 and 0 for these phone endings.
    EXPECT_EQ(check(), a + "=3;" + b + "=3;");
    Advance(3000);
    EXPECT_EQ(check(), a + "=2;" + b + "=2;");
    Advance(3000);
    EXPECT_EQ(check(), a + "=1;" + b + "=0;");
    // Another account never sees these messages.
    EXPECT_EQ(Ask("vestrel_chk_msg_statuses_1075.php",
                  {{"login", "defualt"}, {"passwd", "907153"}, {"msg_ids", a + ";"}}),
              QStringLiteral("0"));
}

TEST_F(VendorTest, ScheduledMessagesGoOutWhenDueAndCanBeDeletedBefore) {
    const auto schedule = [&](const char* when) {
        // Status 1 marks a scheduled send. Each call schedules two recipients at one SMS each, so
        // two calls take the balance from 1000 to 996.
        return Values(Ask("vestrel_send_sms_1.07.8.php", {{"hid", "1"},
                                                          {"date_send", when},
                                                          {"status", "1"},
                                                          {"sign", "Demo"},
                                                          {"smscnt", "2"},
                                                          {"to", "79001234567;79001234568;"},
                                                          {"txt", "Hi"}}));
    };
    const QStringList kept = schedule("2026-03-05 12:30:00");
    const QStringList dropped = schedule("2026-03-05 13:00:00");
    ASSERT_EQ(kept.size(), 2);
    EXPECT_NE(kept[0].at(1), QLatin1Char('0'));  // read as failed by the program otherwise
    EXPECT_EQ(vendor_->Balance(QStringLiteral("demo")), 996);
    const QString ids = kept.join(QLatin1Char(';'));
    // Before their due time the scheduled messages have no delivery, so the status check answers
    // "0".
    EXPECT_EQ(Ask("vestrel_chk_sch_msg_statuses.php", {{"msg_ids", ids}}), QStringLiteral("0"));

    // Deleting the later schedule refunds its 2 SMS, from 996 to 998; deleting one of its ids
    // again answers "0".
    EXPECT_EQ(Ask("vestrel_del_schm.php", {{"hid", "1"}, {"schm_ids", dropped.join(";") + ";"}}),
              QStringLiteral("1"));
    EXPECT_EQ(vendor_->Balance(QStringLiteral("demo")), 998);
    EXPECT_EQ(Ask("vestrel_del_schm.php", {{"hid", "1"}, {"schm_ids", dropped[0] + ";"}}),
              QStringLiteral("0"));

    // 31 minutes passes the kept messages' due time, half an hour after the fixture's start time.
    Advance(31 * 60 * 1000);
    const QString sent = Ask("vestrel_chk_sch_msg_statuses.php", {{"msg_ids", ids}});
    const QStringList messageIds = Values(sent);
    ASSERT_EQ(messageIds.size(), 2) << sent.toStdString();
    // Once sent, each schedule id maps to a new message id, whose status is checked like any
    // other.
    EXPECT_TRUE(sent.startsWith(kept[0] + "="));
    EXPECT_EQ(Ask("vestrel_chk_msg_statuses_1075.php",
                  {{"msg_ids", messageIds[0] + ";"}, {"smsc_id", "0"}}),
              messageIds[0] + "=1;");
    // What went out can no longer be deleted; a mixed list deletes nothing.
    EXPECT_EQ(Ask("vestrel_del_schm.php", {{"hid", "1"}, {"schm_ids", kept[0] + ";"}}),
              QStringLiteral("0"));
}

TEST_F(VendorTest, BatchSendsEveryPairOrNothing) {
    // The item without '=' is skipped rather than failing the batch. Two single-segment texts cost
    // 2, from 1000 to 998.
    EXPECT_EQ(
        Ask("vestrel_send_bsms.php", {{"sign", "Demo"},
                                      {"smscnt", "2"},
                                      {"bmes", "79001234567=Привет++мир~79001234568=Hi~broken"}}),
        QStringLiteral("1"));
    EXPECT_EQ(vendor_->Balance(QStringLiteral("demo")), 998);
    const QString list = Ask("vestrel_get_msg_srv_1.php",
                             {{"date_start", "2026-03-05"}, {"date_end", "2026-03-05"}});
    EXPECT_TRUE(list.contains(QStringLiteral("txt=Привет++мир~"))) << list.toStdString();
    // 3060 Latin characters make 20 segments of 153 and are charged 20, from 998 to 978. The
    // 153000-character text is refused with 0 and charges nothing.
    EXPECT_EQ(Ask("vestrel_send_bsms.php",
                  {{"sign", "Demo"},
                   {"smscnt", "1"},
                   {"bmes", "79001234567=" + QString(153 * 20, QLatin1Char('a'))}}),
              QStringLiteral("1"));
    EXPECT_EQ(Ask("vestrel_send_bsms.php",
                  {{"sign", "Demo"},
                   {"smscnt", "1"},
                   {"bmes", "79001234567=" + QString(153 * 1000, QLatin1Char('a'))}}),
              QStringLiteral("0"));
    EXPECT_EQ(vendor_->Balance(QStringLiteral("demo")), 978);
}

struct BadRequest {
    const char* name;
    const char* script;
    sandbox::Params params;
};

// Each parameter runs as its own test, named by its name field. Ask is called without the demo
// defaults, so the credentials come only from params.
class BadRequests : public VendorTest, public ::testing::WithParamInterface<BadRequest> {};

TEST_P(BadRequests, GetTheFailureAnswer) {
    EXPECT_EQ(Ask(GetParam().script, GetParam().params, false), QStringLiteral("0"));
}

// A send request that the service accepts, with `changes` applied and the line `drop`
// (when given) removed.
static sandbox::Params Send(sandbox::Params changes, const char* drop = nullptr) {
    sandbox::Params p{{"hid", "1"},      {"login", "demo"},      {"passwd", "demo"},
                      {"date_send", ""}, {"status", "0"},        {"sign", ""},
                      {"smscnt", "1"},   {"to", "79001234567;"}, {"txt", "a"}};
    // The changes are inserted over the baseline and replace any key already present.
    p.insert(changes);
    if (drop) p.remove(QLatin1String(drop));
    return p;
}

INSTANTIATE_TEST_SUITE_P(
    Messaging, BadRequests,
    ::testing::Values(
        BadRequest{"wrong_password", "vestrel_send_sms_1.07.8.php", Send({{"passwd", "x"}})},
        BadRequest{"unknown_login",
                   "vestrel_chk_msg_statuses_1075.php",
                   {{"login", "nobody"}, {"passwd", "demo"}, {"msg_ids", "1;"}}},
        BadRequest{"missing_txt", "vestrel_send_sms_1.07.8.php", Send({}, "txt")},
        BadRequest{"missing_hid", "vestrel_send_sms_1.07.8.php", Send({}, "hid")},
        BadRequest{"bad_status", "vestrel_send_sms_1.07.8.php", Send({{"status", "2"}})},
        BadRequest{"bad_schedule_date", "vestrel_send_sms_1.07.8.php",
                   Send({{"status", "1"}, {"date_send", "05.03.2026 10:00:00"}})},
        BadRequest{"empty_to", "vestrel_send_sms_1.07.8.php", Send({{"to", ";"}})},
        BadRequest{"blank_txt", "vestrel_send_sms_1.07.8.php", Send({{"txt", "  "}})},
        BadRequest{"smscnt_not_a_number", "vestrel_send_sms_1.07.8.php", Send({{"smscnt", "x"}})},
        BadRequest{"empty_delete_list",
                   "vestrel_del_schm.php",
                   {{"hid", "1"}, {"login", "demo"}, {"passwd", "demo"}, {"schm_ids", ""}}},
        BadRequest{"bad_period",
                   "vestrel_get_msg_srv_1.php",
                   {{"login", "demo"},
                    {"passwd", "demo"},
                    {"date_start", "05.03.2026"},
                    {"date_end", "2026-03-05"}}},
        BadRequest{"list_wrong_password",
                   "vestrel_get_msg_srv.php",
                   {{"login", "demo"},
                    {"passwd", ""},
                    {"date_start", "2026-03-05"},
                    {"date_end", "2026-03-05"}}},
        BadRequest{
            "batch_without_pairs",
            "vestrel_send_bsms.php",
            {{"login", "demo"}, {"passwd", "demo"}, {"sign", ""}, {"smscnt", "0"}, {"bmes", "~~"}}},
        BadRequest{"nothing_at_all", "vestrel_chk_sch_msg_statuses.php", {}}),
    [](const auto& i) { return std::string(i.param.name); });

TEST_F(VendorTest, UnknownScriptIsNotServed) {
    // An unknown script returns no value at all, as distinct from the "0" failure answer.
    EXPECT_FALSE(vendor_->Handle(QStringLiteral("vestrel_drop_tables.php"), {}).has_value());
}
