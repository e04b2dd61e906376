/*
 * Checks the account side of the vendor through VendorTest::Ask: the registration answer,
 * credential checks and changes, version offers, invoices with their acts, support tickets,
 * signature removal and the contact backup. Answers are text separated by colons, tildes and
 * semicolons. Where the seeded data or the clock decide a field, the tests match prefixes or
 * substrings rather than whole answers. Time-dependent cases move the fixture clock with Advance
 * to cross the vendor's delays, then read the result through another request or through Balance.
 */
#include "tests/unit/sandbox/VendorFixture.h"

TEST_F(VendorTest, FreshDatabaseHoldsTheDemoAccount) {
    const QString answer =
        Ask("vestrel_reg_1.07.7.php", {{"hid", "12345-67890"}, {"ver", "1.07.7.3"}});
    // Sections 0 to 6 are the first seven colon-separated fields. The fifth, 1000, is the balance
    // that later charges are measured from.
    EXPECT_EQ(answer.section(QLatin1Char(':'), 0, 6),
              QStringLiteral("KV1:demo:demo:1:1000:0.95:Demo;VESTREL"));
    const QStringList fields = answer.split(QLatin1Char(':'));
    ASSERT_EQ(fields.size(), 17) << answer.toStdString();
    // Blanks inside values travel as "++", so the answer splits cleanly into 17 fields and none of
    // them contains a space.
    EXPECT_EQ(fields[9], QStringLiteral("ООО++«Ромашка»"));
    EXPECT_TRUE(fields.contains(QStringLiteral("inn=7701234567")));
    EXPECT_TRUE(fields.contains(QStringLiteral("dir=Иванов++Иван++Иванович")));
    for (const QString& f : fields) EXPECT_FALSE(f.contains(QLatin1Char(' '))) << f.toStdString();
}

TEST_F(VendorTest, UnknownCredentialsGetAnEmptyAccount) {
    const QString answer =
        Ask("vestrel_reg_1.07.7.php",
            {{"hid", "1"}, {"login", "demo"}, {"passwd", "bad"}, {"ver", "1"}}, false);
    // Wrong credentials still get a KV1 answer, with 11 zeroed fields. A request carrying only a
    // login gets the bare failure "0".
    EXPECT_EQ(answer.section(QLatin1Char(':'), 0, 5), QStringLiteral("KV1:demo:bad:0:0:0"));
    EXPECT_EQ(answer.split(QLatin1Char(':')).size(), 11);
    EXPECT_EQ(Ask("vestrel_reg_1.07.7.php", {{"login", "demo"}}, false), QStringLiteral("0"));
    EXPECT_EQ(Ask("vestrel_chk_client.php", {{"login", "demo"}, {"passwd", "bad"}}, false),
              QStringLiteral("0"));
    // Ask supplies the demo login and password, so an empty parameter set checks the default
    // credentials.
    EXPECT_EQ(Ask("vestrel_chk_client.php", {}), QStringLiteral("1"));
}

TEST_F(VendorTest, CredentialChangeMovesTheWholeAccount) {
    // This message is sent before the rename, so the final list query can show that it moved with
    // the account.
    SendNow(QStringLiteral("79001234567;"), QStringLiteral("Hi"));
    EXPECT_EQ(
        Ask("vestrel_add_new_lap.php", {{"hid", "1"}, {"nlogin", "defualt"}, {"npasswd", "x"}}),
        QStringLiteral("0"));  // taken
    EXPECT_EQ(Ask("vestrel_add_new_lap.php", {{"hid", "1"}, {"nlogin", "a b"}, {"npasswd", "x"}}),
              QStringLiteral("0"));  // a blank would break the account answer
    EXPECT_EQ(Ask("vestrel_add_new_lap.php", {{"hid", "1"}, {"nlogin", "shop"}, {"npasswd", "s3"}}),
              QStringLiteral("1"));
    // After the change, the old demo credentials no longer sign in.
    EXPECT_EQ(Ask("vestrel_chk_client.php", {}), QStringLiteral("0"));
    const sandbox::Params shop{{"login", "shop"}, {"passwd", "s3"}};
    // 999: the single SMS sent before the rename stays charged to the renamed account.
    EXPECT_EQ(vendor_->Balance(QStringLiteral("shop")), 999);
    auto list = shop;
    list.insert({{"date_start", "2026-03-05"}, {"date_end", "2026-03-05"}});
    EXPECT_TRUE(
        Ask("vestrel_get_msg_srv_1.php", list, false).contains(QStringLiteral("p=79001234567")));
}

TEST_F(VendorTest, VersionCheckOffersNewerVersionsOnly) {
    // An equal or higher version gets KV1:0; only a lower version is offered the current one. A
    // request with no version fails with "0".
    EXPECT_EQ(Ask("vestrel_get_last_version.php", {{"ver", "1.07.7.3"}}), QStringLiteral("KV1:0"));
    EXPECT_EQ(Ask("vestrel_get_last_version.php", {{"ver", "1.08"}}), QStringLiteral("KV1:0"));
    EXPECT_EQ(Ask("vestrel_get_last_version.php", {{"ver", "1.07.6.9"}}),
              QStringLiteral("KV1:1.07.7.3"));
    EXPECT_EQ(Ask("vestrel_get_last_version.php", {}), QStringLiteral("0"));
}

TEST_F(VendorTest, InvoicesOrderedRecalledAndListedWithActs) {
    // The fresh database holds one paid invoice, number 100, together with its act. Entries are
    // separated by ';', the act is marked with '!', and the list ends with ";end".
    const QString seeded = Ask("vestrel_chk_invoice_1.php", {{"hid", "1"}, {"invoices", "KV1"}});
    EXPECT_TRUE(seeded.startsWith(QStringLiteral("100~2026-02-01~950.00~1~")))
        << seeded.toStdString();
    EXPECT_TRUE(seeded.contains(QStringLiteral(";!act~100~950.00~1000~2026-02-01~2026-02-28;")));
    EXPECT_TRUE(seeded.endsWith(QStringLiteral(";end")));

    const QString number =
        Ask("vestrel_send_invoice.php",
            {{"hid", "1"}, {"summ", "47.5"}, {"smscnt", "50"}, {"email", "a@b"}});
    // The first new order gets 101, the number after the seeded 100, and it is listed before 100.
    EXPECT_EQ(number, QStringLiteral("101"));
    // The sum is printed with two decimals (47.5 becomes 47.50). Flag 0 marks an unpaid invoice,
    // and the description carries the SMS count.
    EXPECT_TRUE(Ask("vestrel_chk_invoice_1.php", {{"hid", "1"}, {"invoices", ""}})
                    .startsWith(QStringLiteral(
                        "101~2026-03-05~47.50~0~Оплата++услуг++SMS-рассылки++(50++СМС)~50;100~")));
    EXPECT_EQ(Ask("vestrel_send_invoice.php",
                  {{"hid", "1"}, {"summ", "abc"}, {"smscnt", "50"}, {"email", ""}}),
              QStringLiteral("0"));
    // Only unpaid invoices can be recalled. A recall answers the invoice number, and a second
    // recall of the same number answers "0".
    EXPECT_EQ(Ask("vestrel_del_invoice.php", {{"hid", "1"}, {"num", "100"}, {"email", ""}}),
              QStringLiteral("0"));  // paid
    EXPECT_EQ(Ask("vestrel_del_invoice.php", {{"hid", "1"}, {"num", "101"}, {"email", ""}}),
              QStringLiteral("101"));
    EXPECT_EQ(Ask("vestrel_del_invoice.php", {{"hid", "1"}, {"num", "101"}, {"email", ""}}),
              QStringLiteral("0"));
}

TEST_F(VendorTest, OrderedInvoiceIsPaidWithItsActAfterAWhile) {
    const QString number = Ask("vestrel_send_invoice.php",
                               {{"hid", "1"}, {"summ", "95"}, {"smscnt", "100"}, {"email", ""}});
    // Payment lands between 179000 and 180000 ms after ordering. At 179000 the invoice is still
    // unpaid and the balance unchanged. 1000 ms later it is paid, its act is added, and 100 SMS
    // are credited, raising the balance from 1000 to 1100.
    Advance(179000);
    EXPECT_TRUE(Ask("vestrel_chk_invoice_1.php", {{"hid", "1"}, {"invoices", ""}})
                    .startsWith(number + QStringLiteral("~2026-03-05~95.00~0~")));
    EXPECT_EQ(vendor_->Balance(QStringLiteral("demo")), 1000);
    Advance(1000);
    const QString paid = Ask("vestrel_chk_invoice_1.php", {{"hid", "1"}, {"invoices", ""}});
    EXPECT_TRUE(paid.startsWith(number + QStringLiteral("~2026-03-05~95.00~1~")))
        << paid.toStdString();
    EXPECT_TRUE(
        paid.contains(QStringLiteral("!act~%1~95.00~100~2026-03-05~2026-03-05;").arg(number)));
    EXPECT_EQ(vendor_->Balance(QStringLiteral("demo")), 1100);
    // A recalled invoice is never paid.
    const QString recalled = Ask("vestrel_send_invoice.php",
                                 {{"hid", "1"}, {"summ", "9.5"}, {"smscnt", "10"}, {"email", ""}});
    Ask("vestrel_del_invoice.php", {{"hid", "1"}, {"num", recalled}, {"email", ""}});
    // Far past the payment delay, a request is made before Balance is read. The balance stays at
    // 1100.
    Advance(600000);
    Ask("vestrel_chk_client.php", {});
    EXPECT_EQ(vendor_->Balance(QStringLiteral("demo")), 1100);
}

TEST_F(VendorTest, PaymentPagePaysAnInvoiceOnce) {
    const QString number = Ask("vestrel_send_invoice.php",
                               {{"hid", "1"}, {"summ", "95"}, {"smscnt", "100"}, {"email", ""}});
    // PayInvoice succeeds once per existing invoice; a second call and an unknown number both
    // fail.
    EXPECT_TRUE(vendor_->PayInvoice(number.toLongLong()));
    EXPECT_FALSE(vendor_->PayInvoice(number.toLongLong()));  // paid already
    EXPECT_FALSE(vendor_->PayInvoice(999));
    EXPECT_EQ(vendor_->Balance(QStringLiteral("demo")), 1100);
    EXPECT_TRUE(Ask("vestrel_chk_invoice_1.php", {{"hid", "1"}, {"invoices", ""}})
                    .contains(QStringLiteral("!act~%1~95.00~100~").arg(number)));
}

TEST_F(VendorTest, TicketsAreAnsweredAndSignatureRequestsRegistered) {
    const QString general =
        Ask("vestrel_send_ticket.php", {{"hid", "1"}, {"txt", "Вопрос: 100-- скидка"}});
    const QString sign =
        Ask("vestrel_send_ticket.php", {{"hid", "1"}, {"txt", "Запрос на новую подпись: Shop24"}});
    // Ticket numbers start at 1001 in a fresh database.
    EXPECT_EQ(general, QStringLiteral("1001"));
    const auto check = [&] {
        return Ask("vestrel_chk_ticket.php",
                   {{"hid", "1"}, {"tickets", general + ";" + sign + ";"}});
    };
    // Both tickets show state 0 at once, 1 after 30000 ms, and 2 with answer text at the 60000 ms
    // set in the fixture. The signature request is answered by registering Shop24, which then
    // appears in the account answer.
    EXPECT_EQ(check(), general + "=0;" + sign + "=0;");
    Advance(30000);
    EXPECT_EQ(check(), general + "=1;" + sign + "=1;");
    Advance(30000);
    const QString answered = check();
    EXPECT_TRUE(answered.contains(sign + QStringLiteral("=2Подпись++«Shop24»++зарегистрирована")))
        << answered.toStdString();
    EXPECT_TRUE(Ask("vestrel_reg_1.07.7.php", {{"hid", "1"}, {"ver", "1"}})
                    .contains(QStringLiteral(":Demo;VESTREL;Shop24:")));
    // Text that is only blanks is rejected.
    EXPECT_EQ(Ask("vestrel_send_ticket.php", {{"hid", "1"}, {"txt", "  "}}), QStringLiteral("0"));
}

TEST_F(VendorTest, SignaturesCanBeDeletedOnce) {
    // The signature name is trimmed before matching, and deleting it a second time fails.
    EXPECT_EQ(Ask("vestrel_del_sign.php", {{"hid", "1"}, {"sign", " Demo "}}), QStringLiteral("1"));
    EXPECT_EQ(Ask("vestrel_del_sign.php", {{"hid", "1"}, {"sign", "Demo"}}), QStringLiteral("0"));
    EXPECT_TRUE(Ask("vestrel_reg_1.07.7.php", {{"hid", "1"}, {"ver", "1"}})
                    .contains(QStringLiteral(":VESTREL:")));
}

TEST_F(VendorTest, BackupComesBackWithBlanksAsPluses) {
    // With no backup stored the answer is empty, not "0".
    EXPECT_EQ(Ask("vestrel_download_data_1.08.php", {}), QString());
    const QString backup =
        QStringLiteral("*a~Клиенты~;c~79001234567~Петров~Пётр~Петрович~1980-02-01~две строки~");
    // Upload stores the text as sent, and download returns it with blanks turned into "++".
    EXPECT_EQ(Ask("vestrel_upload_data_1.08.php", {{"b", backup}}), QStringLiteral("1"));
    EXPECT_EQ(
        Ask("vestrel_download_data_1.08.php", {}),
        QStringLiteral("*a~Клиенты~;c~79001234567~Петров~Пётр~Петрович~1980-02-01~две++строки~"));
    // A wrong password fails the upload, and so does a request without b.
    EXPECT_EQ(Ask("vestrel_upload_data_1.08.php", {{"b", "x"}, {"passwd", "no"}}),
              QStringLiteral("0"));
    EXPECT_EQ(Ask("vestrel_upload_data_1.08.php", {}), QStringLiteral("0"));
}
