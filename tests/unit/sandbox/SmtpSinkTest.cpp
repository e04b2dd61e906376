// The mail sink's conversation without the network: sign-in before letters, the letter as the
// client sent it (leading dots removed), the refusal of "reject..." mailboxes after the text,
// and the text the account's e-mail list shows.
#include "sandbox/SmtpSinkSession.h"
#include "tests/support/TestSupport.h"

namespace {

using sandbox::SinkLetter;
using sandbox::SinkPolicy;
using sandbox::SmtpSinkSession;

// One call of the policy's keep hook: the letter as the session assembled it, and whether it was
// accepted.
struct Judged {
    SinkLetter letter;
    bool taken;
};

class SinkConversation : public ::testing::Test {
protected:
    // signIn maps one user and password pair to the login "shop" and any other pair to an empty
    // string, which the session treats as a failed sign-in. keep records every judged letter so
    // the tests can inspect it once DATA ends.
    SinkConversation() {
        policy.signIn = [](const QString& user, const QString& password) {
            return user == "shop@example.ru" && password == "pw" ? QStringLiteral("shop")
                                                                 : QString();
        };
        policy.refuses = &sandbox::IsRefusedAddress;
        policy.keep = [this](const SinkLetter& l, bool taken) { judged.push_back({l, taken}); };
    }
    // Feeds the client's lines one byte at a time; the replies' codes, one per reply line.
    QStringList Say(SmtpSinkSession& s, const QByteArray& client) {
        QByteArray replies;
        // Feeding single bytes checks that the session reassembles lines and commands split at any
        // point.
        for (char c : client) replies += s.Feed(std::string_view(&c, 1));
        QStringList codes;
        for (const QByteArray& line : replies.split('\n'))
            if (!line.isEmpty()) codes << QString::fromLatin1(line.left(4)).trimmed();
        return codes;
    }
    SinkPolicy policy;
    std::vector<Judged> judged;
};

TEST_F(SinkConversation, aLetterAfterSigningIn) {
    SmtpSinkSession s(policy);
    EXPECT_TRUE(SmtpSinkSession::Greeting().startsWith("220 "));
    EXPECT_EQ(Say(s, "EHLO me\r\n"), (QStringList{"250-", "250-", "250-", "250-", "250"}));
    EXPECT_EQ(Say(s, "MAIL FROM:<shop@example.ru>\r\n"), QStringList{"530"});
    // PLAIN with a wrong password, then LOGIN in two steps.
    EXPECT_EQ(Say(s, "AUTH PLAIN " + QByteArray("\0shop@example.ru\0bad", 20).toBase64() + "\r\n"),
              QStringList{"535"});
    EXPECT_EQ(Say(s, "AUTH LOGIN\r\n" + QByteArray("shop@example.ru").toBase64() + "\r\n" +
                         QByteArray("pw").toBase64() + "\r\n"),
              (QStringList{"334", "334", "235"}));
    EXPECT_EQ(Say(s, "RCPT TO:<a@example.ru>\r\n"), QStringList{"503"});
    // The SIZE parameter on MAIL FROM is accepted. In the body, "..\r\n" and "..second" each lose
    // one leading dot, and the lone "." line ends the data.
    EXPECT_EQ(Say(s, "MAIL FROM:<shop@example.ru> SIZE=100\r\nRCPT TO:<ann@example.ru>\r\n"
                     "DATA\r\nSubject: x\r\n\r\n..\r\n..second\r\nlast\r\n.\r\n"),
              (QStringList{"250", "250", "354", "250"}));
    ASSERT_EQ(judged.size(), 1u);
    EXPECT_TRUE(judged[0].taken);
    EXPECT_EQ(judged[0].letter.login, "shop");
    EXPECT_EQ(judged[0].letter.from, "shop@example.ru");
    EXPECT_EQ(judged[0].letter.to, QStringList{"ann@example.ru"});
    EXPECT_EQ(judged[0].letter.message, "Subject: x\r\n\r\n.\r\n.second\r\nlast\r\n");
    EXPECT_EQ(Say(s, "QUIT\r\n"), QStringList{"221"});
    EXPECT_TRUE(s.Closed());
}

TEST_F(SinkConversation, aRejectMailboxIsRefusedAfterItsText) {
    SmtpSinkSession s(policy);
    Say(s, "EHLO me\r\nAUTH PLAIN " + QByteArray("\0shop@example.ru\0pw", 19).toBase64() + "\r\n");
    // The refusal matches "Reject.me" despite its capital letter, and it comes only after the
    // text: RCPT gets 250 and the end of DATA gets 550.
    EXPECT_EQ(Say(s, "MAIL FROM:<shop@example.ru>\r\nRCPT TO:<Reject.me@example.ru>\r\nDATA\r\n"
                     "hi\r\n.\r\n"),
              (QStringList{"250", "250", "354", "550"}));
    ASSERT_EQ(judged.size(), 1u);
    EXPECT_FALSE(judged[0].taken);
    // The conversation goes on: the next letter is taken.
    EXPECT_EQ(Say(s, "MAIL FROM:<shop@example.ru>\r\nRCPT TO:<ann@example.ru>\r\nDATA\r\n.\r\n"),
              (QStringList{"250", "250", "354", "250"}));
}

TEST_F(SinkConversation, oversizedLinesAndCommandsOutOfOrder) {
    SmtpSinkSession s(policy);
    EXPECT_EQ(Say(s, QByteArray(2000, 'x') + "\r\n"), QStringList{"500"});
    EXPECT_EQ(Say(s, "AUTH PLAIN x\r\n"), QStringList{"503"});  // before EHLO
    // Bare EHLO gets 501 and HELO is accepted. CRAM-MD5 gets 504, and PLAIN without an argument
    // prompts with 334, which "*" cancels with 501. DATA without a sender gets 503, and STARTTLS
    // gets 502.
    EXPECT_EQ(Say(s, "EHLO\r\nHELO me\r\nAUTH CRAM-MD5\r\nAUTH PLAIN\r\n*\r\nDATA\r\nSTARTTLS\r\n"),
              (QStringList{"501", "250", "504", "334", "501", "503", "502"}));
    Say(s, "AUTH PLAIN " + QByteArray("\0shop@example.ru\0pw", 19).toBase64() + "\r\n");
    // An address without angle brackets is a syntax error. The null sender <> is allowed, but a
    // second MAIL within the same transaction is refused.
    EXPECT_EQ(Say(s, "MAIL FROM:shop@example.ru\r\nMAIL FROM:<>\r\nMAIL FROM:<>\r\n"),
              (QStringList{"501", "250", "503"}));
    // RSET clears the transaction, so a recipient given afterwards has no sender and gets 503.
    EXPECT_EQ(Say(s, "RCPT TO:<>\r\nRSET\r\nRCPT TO:<a@example.ru>\r\n"),
              (QStringList{"501", "250", "503"}));
    EXPECT_TRUE(judged.empty());
}

TEST(LetterText, theBodyDecodedForTheList) {
    // The transfer-encoding header is folded onto a continuation line, so LetterText must unfold
    // headers before decoding. CRLF becomes LF, and a lone dot line stays.
    const QByteArray b64 = "Date: x\r\nContent-Transfer-Encoding:\r\n base64\r\n\r\n" +
                           QStringLiteral("Привет\r\n.\r\nмир").toUtf8().toBase64() + "\r\n";
    EXPECT_EQ(sandbox::LetterText(b64), QStringLiteral("Привет\n.\nмир"));
    EXPECT_EQ(sandbox::LetterText("Subject: a\n\nplain text\r\nline"), "plain text\nline");
    // Without a blank line between headers and body there is no body, and the text is empty.
    EXPECT_EQ(sandbox::LetterText("no body at all"), "");
}

}  // namespace
