// The server's replies as libcurl reports them: any split of the bytes, replies of several
// lines, and the step each reply answers.
#include "account/email/SmtpDialogue.h"
#include "tests/support/TestSupport.h"

namespace {

using email::SmtpDialogue;
using email::SmtpStep;

TEST(SmtpDialogue, aReplyOfSeveralLinesInPiecesOfEverySize) {
    const std::string bytes = "250-mail.example.ru\r\n250-AUTH PLAIN LOGIN\r\n250 SIZE 1000\r\n";
    for (std::size_t piece = 1; piece <= bytes.size(); ++piece) {
        SmtpDialogue d;
        d.Sent("EHLO me\r\n");
        for (std::size_t i = 0; i < bytes.size(); i += piece) d.Received(std::string_view(bytes).substr(i, piece));
        EXPECT_EQ(d.Last().code, 250);
        EXPECT_EQ(d.Last().text, "mail.example.ru AUTH PLAIN LOGIN SIZE 1000");
        EXPECT_EQ(d.Last().step, SmtpStep::Hello);
    }
}

TEST(SmtpDialogue, eachReplyKnowsTheStepItAnswers) {
    SmtpDialogue d;
    d.Received("220 ready\r\n");
    EXPECT_EQ(d.Last().step, SmtpStep::Greeting);
    d.Sent("MAIL FROM:<shop@example.ru>\r\n");
    d.Received("250 2.1.0 OK\r\n");
    EXPECT_EQ(d.Last().step, SmtpStep::MailFrom);
    d.Sent("RCPT TO:<nobody@example.ru>\r\n");
    d.Received("550 5.1.1 <nobody@example.ru>: Recipient address rejected\n");
    EXPECT_EQ(d.Last().code, 550);
    EXPECT_EQ(d.Last().text, "5.1.1 <nobody@example.ru>: Recipient address rejected");
    EXPECT_EQ(d.Last().step, SmtpStep::Recipient);
    d.Sent("DATA\r\n");
    d.Received("354 go ahead\r\n");
    EXPECT_EQ(d.Last().step, SmtpStep::Data);
    d.Received("554 5.7.1 spam\r\n");  // the answer to the message itself
    EXPECT_EQ(d.Last().step, SmtpStep::Message);
    // After a refusal libcurl says QUIT: the refusal is still known.
    d.Sent("QUIT\r\n");
    d.Received("221 Bye\r\n");
    EXPECT_EQ(d.Last().code, 221);
    EXPECT_EQ(d.LastRefusal().code, 554);
    EXPECT_EQ(d.LastRefusal().step, SmtpStep::Message);
    d.Reset();
    EXPECT_EQ(d.Last().code, 0);
    EXPECT_EQ(d.LastRefusal().code, 0);
    EXPECT_EQ(d.Step(), SmtpStep::Greeting);
}

TEST(SmtpDialogue, credentialLinesOfAuthNeitherChangeTheStepNorStay) {
    SmtpDialogue d;
    d.Sent("AUTH LOGIN\r\n");
    d.Received("334 VXNlcm5hbWU6\r\n");
    d.Sent("bWFpbEBleGFtcGxlLnJ1\r\n");  // the user, then the password, in base64
    d.Received("334 UGFzc3dvcmQ6\r\n");
    d.Sent("RGF0YSBwYXNzd29yZA==\r\n");
    d.Received("535 5.7.8 Authentication credentials invalid\r\n");
    EXPECT_EQ(d.Last().step, SmtpStep::Auth);
    EXPECT_EQ(d.Last().code, 535);
    // A credential that happens to read like a command word is no command.
    d.Sent("AUTH PLAIN\r\n");
    d.Sent("MAILpassword\r\n");
    d.Received("535 no\r\n");
    EXPECT_EQ(d.Last().step, SmtpStep::Auth);
    // Three bytes of a user name or password make four characters of base64, which can spell
    // a command word; the refusal still answers the sign-in, not a letter.
    for (const char* credential : {"DATA", "RSET", "QUIT", "MAIL"}) {
        d.Reset();
        d.Sent("AUTH LOGIN\r\n");
        d.Received("334 VXNlcm5hbWU6\r\n");
        d.Sent(std::string(credential) + "\r\n");
        d.Received("334 UGFzc3dvcmQ6\r\n");
        d.Sent(std::string(credential) + "\r\n");
        d.Received("535 5.7.8 Authentication credentials invalid\r\n");
        EXPECT_EQ(d.LastRefusal().step, SmtpStep::Auth) << credential;
        // After the sign-in, command words count again.
        d.Sent("QUIT\r\n");
        EXPECT_EQ(d.Step(), SmtpStep::Other) << credential;
    }
}

TEST(SmtpDialogue, linesThatAreNoRepliesAreSkippedAndLongOnesCut) {
    SmtpDialogue d;
    d.Received("hello\r\n99 x\r\n600 x\r\n2500 x\r\n25\r\n");
    EXPECT_EQ(d.Last().code, 0);
    d.Received("421 " + std::string(5000, 'x') + "\r\n");
    EXPECT_EQ(d.Last().code, 421);
    EXPECT_LE(d.Last().text.size(), 512);
    std::string many;
    for (int i = 0; i < 100; ++i) many += "250-line\r\n";
    d.Received(many + "250 end\r\n");
    EXPECT_EQ(d.Last().code, 250);
    EXPECT_EQ(d.Last().text.count(QStringLiteral("line")), 8);
}

}  // namespace
