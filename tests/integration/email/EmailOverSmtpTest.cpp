// E-mail mailings against real SMTP servers on 127.0.0.1, started by the tests: Python's
// aiosmtpd with TLS from the first byte or STARTTLS and a self-signed certificate made by
// openssl for the test (tests/integration/email/smtp_server.py), and the sandbox's own mail
// sink. Letters arrive with their headers, Cyrillic subject and body and a line "." intact, as
// Python's e-mail parser reads them; a refused recipient, a wrong password, a certificate the
// program does not trust or made for another host, and no server at all end as they should.
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTcpServer>
#include <QTemporaryDir>

#include "account/email/EmailRun.h"
#include "account/email/SmtpSender.h"
#include "messaging/SendTexts.h"
#include "model/TSession.h"
#include "service/VendorScripts.h"
#include "messaging/webcall/WebRequest.h"
#include "sandbox/Service.h"
#include "tests/support/ModelBuilders.h"
#include "tests/support/TestSupport.h"

namespace {

using namespace email;

// The interpreter is taken from a fixed path. The suite is only marked ready if this interpreter
// can import aiosmtpd.
const QString kPython = QStringLiteral("/usr/bin/python3");
const QString kSender = QStringLiteral("shop@example.ru");
// A distinctive password, so that the tests can search every outcome text for it.
const QString kPassword = QStringLiteral("Pa55-word_that_must_not_show");

// True only when the tool starts, finishes within 30 s, exits normally and returns code 0. A
// program that cannot be started makes waitForFinished return false.
bool RunTool(const QString& program, const QStringList& args) {
    QProcess p;
    p.start(program, args);
    return p.waitForFinished(30000) && p.exitStatus() == QProcess::NormalExit &&
           p.exitCode() == 0;
}

// A self-signed certificate and its key, for the given subject names.
bool MakeCertificate(const QString& dir, const QString& name, const QString& altNames) {
    // Writes dir/name.pem and dir/name.key: a self-signed certificate with an unencrypted P-256
    // key, valid for two days, with CN=name and the given subjectAltName.
    return RunTool("openssl", {"req", "-x509", "-newkey", "ec", "-pkeyopt",
                           "ec_paramgen_curve:P-256", "-nodes", "-keyout", dir + "/" + name + ".key",
                           "-out", dir + "/" + name + ".pem", "-days", "2", "-subj",
                           "/CN=" + name, "-addext", "subjectAltName=" + altNames});
}

// Options passed to smtp_server.py as arguments; the defaults give implicit TLS with the good
// certificate and no refused or busy addresses.
struct ServerOptions {
    QString certificate = "good";  // good, other (trusted by nobody), wrongname
    // The tests use three modes: implicit, starttls and plain.
    QString mode = "implicit";
    QStringList reject = {};
    QStringList busy = {};  // answered 451
    bool oldTls = false;    // TLS 1.0 and 1.1 only
    int lettersPerConnection = 0;  // after these, MAIL FROM is answered 421; 0: no limit
};

// One run of smtp_server.py; stops with the object.
class PythonSmtpServer {
public:
    // The output folder is per mode and is wiped first, so Letters and Connections only see this
    // run. The first stdout line is read as the port; if the start fails or no line comes, the
    // port stays 0 and Start reports the server's stderr.
    PythonSmtpServer(const QString& certs, const ServerOptions& o) : out_(certs + "/out-" + o.mode) {
        QDir(out_).removeRecursively();
        QDir().mkpath(out_);
        QStringList args{QStringLiteral(VESTREL_SMTP_SERVER_SCRIPT),
                         "--cert", certs + "/" + o.certificate + ".pem",
                         "--key", certs + "/" + o.certificate + ".key",
                         "--mode", o.mode, "--user", kSender, "--password", kPassword,
                         "--out", out_};
        for (const QString& r : o.reject) args << "--reject" << r;
        for (const QString& b : o.busy) args << "--busy" << b;
        if (o.oldTls) args << "--old-tls";
        if (o.lettersPerConnection > 0)
            args << "--letters-per-connection" << QString::number(o.lettersPerConnection);
        process_.start(kPython, args);
        if (!process_.waitForStarted(10000)) return;
        // Waits in steps of up to 10 s until a whole line can be read, and stops as soon as a wait
        // ends with nothing new.
        while (!process_.canReadLine() && process_.waitForReadyRead(10000)) {
        }
        port_ = process_.readLine().trimmed().toInt();
    }
    // Terminates the server, kills it if it is still running after 5 s, then waits again for the
    // killed process.
    ~PythonSmtpServer() {
        process_.terminate();
        if (!process_.waitForFinished(5000)) process_.kill();
        process_.waitForFinished(5000);
    }
    int Port() const { return port_; }
    QString Errors() { return QString::fromUtf8(process_.readAllStandardError()); }

    // What the server wrote for each letter, in arrival order.
    QList<QJsonObject> Letters() const {
        QList<QJsonObject> letters;
        // Each JSON file in the output folder, taken in file-name order, becomes one letter
        // object.
        for (const QString& f : QDir(out_).entryList({"*.json"}, QDir::Files, QDir::Name))
            letters << QJsonDocument::fromJson(testsupport::ReadFile(out_ + "/" + f)).object();
        return letters;
    }
    int Connections() const {
        // The server writes one line per connection, so the newline count is the connection count.
        return static_cast<int>(testsupport::ReadFile(out_ + "/connections").count('\n'));
    }

private:
    QString out_;
    QProcess process_;
    int port_ = 0;
};

// Certificates are made once per suite in a temporary folder that all tests share. If ready_ is
// false, every test skips in SetUp.
class EmailOverSmtp : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        dir_ = new QTemporaryDir;
        // good and other carry the same names and differ only in their keys, so a client that
        // trusts good rejects other. wrongname names only another host. The && chain stops at the
        // first failing step.
        ready_ = RunTool(kPython, {"-c", "import aiosmtpd"}) &&
                 MakeCertificate(dir_->path(), "good", "IP:127.0.0.1,DNS:localhost") &&
                 MakeCertificate(dir_->path(), "other", "IP:127.0.0.1,DNS:localhost") &&
                 MakeCertificate(dir_->path(), "wrongname", "DNS:mail.example.org");
    }
    static void TearDownTestSuite() {
        delete dir_;
        dir_ = nullptr;
    }
    void SetUp() override {
        // The SMTP overrides are cleared before and after each test, so values one test sets
        // cannot reach the next one.
        if (!ready_) GTEST_SKIP() << "python3-aiosmtpd or openssl is missing";
        for (const char* v : {"VESTREL_SMTP_HOST", "VESTREL_SMTP_PORT", "VESTREL_SMTP_PASSWORD",
                              "VESTREL_SMTP_CAFILE"})
            qunsetenv(v);
    }
    void TearDown() override {
        for (const char* v : {"VESTREL_SMTP_HOST", "VESTREL_SMTP_PORT", "VESTREL_SMTP_PASSWORD",
                              "VESTREL_SMTP_CAFILE"})
            qunsetenv(v);
    }

    // The server is returned even when its port is 0, so the test goes on and fails with the
    // server's stderr attached.
    std::unique_ptr<PythonSmtpServer> Start(const ServerOptions& o = {}) {
        auto s = std::make_unique<PythonSmtpServer>(dir_->path(), o);
        EXPECT_GT(s->Port(), 0) << s->Errors().toStdString();
        return s;
    }

    // A job straight to a server, trusting `trusted`.
    static EmailJob Job(int port, std::vector<EmailRecipient> recipients,
                        const QString& trusted = "good", TlsMode mode = TlsMode::Implicit) {
        // Builds a job straight from its arguments rather than from a session: the client trusts
        // the chosen certificate file, and pauseMs 0 sends the letters without delay.
        EmailJob job;
        job.settings.host = "127.0.0.1";
        job.settings.port = port;
        job.settings.tls = mode;
        job.settings.password = kPassword;
        job.settings.caFile = dir_->path() + "/" + trusted + ".pem";
        job.timeouts = {5000, 20000};
        job.sender = kSender;
        job.senderName = QStringLiteral("ООО «Ромашка»");
        job.subject = QStringLiteral("Скидки недели");
        job.text = QStringLiteral("Здравствуйте!");
        job.recipients = std::move(recipients);
        job.pauseMs = 0;
        return job;
    }

    static inline QTemporaryDir* dir_ = nullptr;
    static inline bool ready_ = false;
};

// Everything the program shows of a failed run, for the check that the password is not there.
QString AllTexts(const EmailOutcome& out) {
    // Joins the fatal text, the summary and each recipient's text into one string.
    QString all = out.fatal + EmailOutcomeText(out);
    for (const RecipientOutcome& r : out.recipients) all += r.text;
    return all;
}

// The session's server and password are wrong on purpose. Letters reaching the test server, signed
// in with kPassword, show that the environment values take precedence over them.
TEST_F(EmailOverSmtp, lettersArriveWholeOverOneConnectionAsPythonReadsThem) {
    auto server = Start();
    // The settings of the session, the server and the trust from the environment.
    TSession session;
    session.ClientName = QStringLiteral("ООО «Ромашка»");
    session.Smtp_Server = "smtp.unused.example";
    session.Smtp_Pass = "wrong";
    qputenv("VESTREL_SMTP_HOST", "127.0.0.1");
    qputenv("VESTREL_SMTP_PORT", QByteArray::number(server->Port()));
    qputenv("VESTREL_SMTP_PASSWORD", kPassword.toUtf8());
    qputenv("VESTREL_SMTP_CAFILE", (dir_->path() + "/good.pem").toLocal8Bit());
    TMailing m;
    m.SEMail = kSender;
    m.Text1 = QStringLiteral("Весенняя распродажа: скидки до 50% на всё — только до воскресенья, "
                             "не пропустите!");
    // The body holds a line made of one dot and lines that start with dots; all of them must reach
    // the server unchanged.
    m.Text = QStringLiteral("Здравствуйте!\n.\nЭта строка идёт после строки из одной точки.\n"
                            "..\n.Начало с точки\nКонец.");
    const struct {
        const char* phone;
        QString first, last, address;
    } people[] = {{"+79000000001", QStringLiteral("Иван"), QStringLiteral("Петров"),
                   "ivan@example.ru"},
                  {"+79000000002", "", "", "plain@example.ru"},
                  {"+79000000003", "John", "O'Neil, Jr", "john@example.com"}};
    // Three recipients: one with a full name, one with no name at all, and one whose last name
    // contains a comma and an apostrophe.
    for (const auto& p : people)
        m.Contacts.push_back(testsupport::Contact(
            p.phone, {.LName = p.last, .FName = p.first, .EMail = p.address}));
    EmailJob job = TakeEmailJob(session, m);
    // The pause is reset after TakeEmailJob, so the job built from the session sends without
    // waiting between letters.
    job.pauseMs = 0;
    const EmailOutcome out = RunEmail(job);

    EXPECT_TRUE(out.fatal.isEmpty()) << out.fatal.toStdString();
    EXPECT_EQ(out.sent, 3);
    EXPECT_EQ(out.failed, 0);
    EXPECT_EQ(out.connections, 1);
    EXPECT_EQ(server->Connections(), 1);
    const QList<QJsonObject> letters = server->Letters();
    ASSERT_EQ(letters.size(), 3);
    // The expected body is m.Text with every LF turned into CRLF; a bare_line_feeds count of 0
    // confirms that no lone LF reached the server.
    QString sent = m.Text;
    sent.replace(u'\n', QLatin1String("\r\n"));
    for (int i = 0; i < 3; ++i) {
        const QJsonObject l = letters[i];
        SCOPED_TRACE(people[i].address.toStdString());
        EXPECT_EQ(l["mail_from"].toString(), kSender);
        EXPECT_EQ(l["rcpt_tos"].toArray(), QJsonArray{people[i].address});
        EXPECT_EQ(l["auth"].toString(), kSender);  // the sender address signs in
        EXPECT_EQ(l["subject"].toString(), m.Text1);
        EXPECT_EQ(l["body"].toString(), sent);
        EXPECT_EQ(l["from"]["name"].toString(), QStringLiteral("ООО «Ромашка»"));
        EXPECT_EQ(l["from"]["address"].toString(), kSender);
        // The To name is first + " " + last, trimmed, so the recipient with no names expects an
        // empty name.
        EXPECT_EQ(l["to"]["name"].toString(), (people[i].first + " " + people[i].last).trimmed());
        EXPECT_EQ(l["to"]["address"].toString(), people[i].address);
        EXPECT_EQ(l["content_type"].toString(), "text/plain");
        EXPECT_EQ(l["charset"].toString(), "utf-8");
        EXPECT_EQ(l["transfer_encoding"].toString(), "base64");
        EXPECT_TRUE(l["message_id"].toString().endsWith("@example.ru>"));
        EXPECT_FALSE(l["date"].toString().isEmpty());
        EXPECT_EQ(l["defects"].toArray(), QJsonArray{});
        EXPECT_EQ(l["bare_line_feeds"].toInt(), 0);
        EXPECT_EQ(l["header_names"].toArray(),
                  (QJsonArray{"Date", "From", "To", "Subject", "Message-ID", "MIME-Version",
                              "Content-Type", "Content-Transfer-Encoding"}));
    }
    // The record lists each recipient as address=code, and all three sent letters give code 2.
    const TSMessage* record = ApplyEmailOutcome(session, job, out);
    ASSERT_NE(record, nullptr);
    EXPECT_EQ(record->Contacts.Lines(),
              (QStringList{"ivan@example.ru=2", "plain@example.ru=2", "john@example.com=2"}));
}

TEST_F(EmailOverSmtp, startTlsBeforeSigningIn) {
    auto server = Start({.mode = "starttls"});
    EmailJob job = Job(server->Port(), {{"ivan@example.ru", QStringLiteral("Иван")}}, "good",
                       TlsMode::StartTls);
    const EmailOutcome out = RunEmail(job);
    EXPECT_TRUE(out.fatal.isEmpty()) << out.fatal.toStdString();
    EXPECT_EQ(out.sent, 1);
    ASSERT_EQ(server->Letters().size(), 1);
    EXPECT_EQ(server->Letters()[0]["subject"].toString(), QStringLiteral("Скидки недели"));
}

TEST_F(EmailOverSmtp, aRefusedRecipientFailsAloneAndTheSummarySaysSo) {
    // One address is refused outright and another is answered 451, a temporary refusal; the other
    // two are accepted.
    auto server = Start({.reject = {"nobody@example.ru"}, .busy = {"later@example.ru"}});
    const EmailOutcome out =
        RunEmail(Job(server->Port(), {{"ann@example.ru", ""},
                                      {"nobody@example.ru", ""},
                                      {"later@example.ru", ""},
                                      {"bob@example.ru", ""}}));
    EXPECT_TRUE(out.fatal.isEmpty()) << out.fatal.toStdString();
    EXPECT_EQ(out.sent, 2);
    EXPECT_EQ(out.failed, 2);
    ASSERT_EQ(out.recipients.size(), 4u);
    // The permanent 550 counts as Rejected. The temporary 451 ends as Failed after it has been
    // tried twice.
    EXPECT_EQ(out.recipients[1].result, RecipientResult::Rejected);
    EXPECT_TRUE(out.recipients[1].text.contains("550 5.1.1")) << out.recipients[1].text.toStdString();
    EXPECT_EQ(out.recipients[2].result, RecipientResult::Failed);
    EXPECT_TRUE(out.recipients[2].text.contains("451 4.3.0")) << out.recipients[2].text.toStdString();
    // libcurl drops the connection after a refusal; the next letter opens a new one. The 451
    // is tried twice: ann and nobody, later, later again, bob.
    EXPECT_EQ(out.connections, 4);
    EXPECT_EQ(server->Connections(), 4);
    QStringList arrived;
    for (const QJsonObject& l : server->Letters()) arrived << l["rcpt_tos"].toArray()[0].toString();
    EXPECT_EQ(arrived, (QStringList{"ann@example.ru", "bob@example.ru"}));
    const QString box = EmailOutcomeText(out);
    EXPECT_TRUE(box.startsWith(QStringLiteral("$0=Отправка сообщений выполнена:\n")));
    EXPECT_TRUE(box.contains(QStringLiteral("успешных отправок: 2")));
    EXPECT_TRUE(box.contains(QStringLiteral("ошибок отправки: 2")));
    TSession session;
    const TSMessage* record = ApplyEmailOutcome(session, Job(0, {}), out);
    ASSERT_NE(record, nullptr);
    // Per-recipient codes in the record: 2 for a sent letter, 5 for a rejected one and 0 for a
    // failed one.
    EXPECT_EQ(record->Contacts.Lines(),
              (QStringList{"ann@example.ru=2", "nobody@example.ru=5", "later@example.ru=0",
                           "bob@example.ru=2"}));
}

TEST_F(EmailOverSmtp, aServerThatTakesFewLettersPerConnectionGetsTheRestOnANewOne) {
    // The server answers 421 to the third MAIL FROM on a connection. The client then opens a
    // second connection and still delivers all three letters.
    auto server = Start({.lettersPerConnection = 2});
    const EmailOutcome out = RunEmail(Job(server->Port(), {{"ann@example.ru", ""},
                                                           {"bob@example.ru", ""},
                                                           {"cid@example.ru", ""}}));
    EXPECT_TRUE(out.fatal.isEmpty()) << out.fatal.toStdString();
    EXPECT_EQ(out.sent, 3);
    EXPECT_EQ(server->Connections(), 2);
    EXPECT_EQ(server->Letters().size(), 3);
}

// One failure scenario: the server's options, the client's TLS mode, the certificate the client
// trusts, the password it sends, whether a server runs at all, and the expected start of the fatal
// text with %1 for the port.
struct FatalCase {
    const char* name;
    ServerOptions server;
    TlsMode client;
    QString trusted;
    QString password;
    bool serverRuns;
    QString says;  // the start of the fatal text
};

// Shares the suite fixture, so every parameter case skips when the tools are missing.
class EmailFatal : public EmailOverSmtp, public ::testing::WithParamInterface<FatalCase> {};

TEST_P(EmailFatal, endsTheRunWithTheErrorBoxAndNoLetter) {
    const FatalCase& c = GetParam();
    std::unique_ptr<PythonSmtpServer> server;
    int port = 0;
    if (c.serverRuns) {
        server = Start(c.server);
        port = server->Port();
    } else {
        // The probe's port is freed when the probe is destroyed at the end of this block, so the
        // client finds no listener there.
        QTcpServer probe;  // a port nobody listens on
        ASSERT_TRUE(probe.listen(QHostAddress::LocalHost, 0));
        port = probe.serverPort();
    }
    EmailJob job =
        Job(port, {{"ann@example.ru", ""}, {"bob@example.ru", ""}}, c.trusted, c.client);
    job.settings.password = c.password;
    const EmailOutcome out = RunEmail(job);
    // arg(port) fills %1 in the expected text with the port actually used.
    EXPECT_TRUE(out.fatal.startsWith(c.says.arg(port))) << out.fatal.toStdString();
    EXPECT_EQ(out.sent, 0);
    // A fatal run counts both recipients as not sent and none as sent.
    EXPECT_EQ(out.notSent, 2);
    // Neither the password the case sends nor kPassword may appear in any text the outcome shows.
    EXPECT_FALSE(AllTexts(out).contains(c.password));
    EXPECT_FALSE(AllTexts(out).contains(kPassword));
    // The box's first line is the send-error heading and its second line is "0=" followed by the
    // fatal text.
    const QStringList box = EmailOutcomeText(out).split(u'\n');
    EXPECT_EQ(box.value(0), QString::fromUtf16(messaging::kSendError));
    EXPECT_EQ(box.value(1), "0=" + out.fatal);
    if (server) {
        EXPECT_TRUE(server->Letters().isEmpty());
    }
    TSession session;
    // A fatal run leaves no record in the session.
    EXPECT_EQ(ApplyEmailOutcome(session, job, out), nullptr);
}

// Each case is named by its name field. certificate_of_another_host trusts the wrongname
// certificate itself, so only the host-name match can fail. tls_to_a_plain_port opens TLS against
// a server that expects plain SMTP with STARTTLS.
INSTANTIATE_TEST_SUITE_P(
    Failures, EmailFatal,
    ::testing::Values(
        FatalCase{"wrong_password", {}, TlsMode::Implicit, "good", "wrong-secret", true,
                  QStringLiteral("SMTP-сервер 127.0.0.1:%1 не принял имя пользователя или пароль")},
        FatalCase{"untrusted_certificate", {.certificate = "other"}, TlsMode::Implicit, "good",
                  kPassword, true,
                  QStringLiteral("Сертификат SMTP-сервера 127.0.0.1:%1 не прошел проверку")},
        FatalCase{"certificate_of_another_host", {.certificate = "wrongname"}, TlsMode::Implicit,
                  "wrongname", kPassword, true,
                  QStringLiteral("Сертификат SMTP-сервера 127.0.0.1:%1 не прошел проверку")},
        FatalCase{"untrusted_certificate_after_starttls",
                  {.certificate = "other", .mode = "starttls"}, TlsMode::StartTls, "good",
                  kPassword, true,
                  QStringLiteral("Сертификат SMTP-сервера 127.0.0.1:%1 не прошел проверку")},
        FatalCase{"server_of_tls_1_1", {.oldTls = true}, TlsMode::Implicit, "good", kPassword,
                  true,
                  QStringLiteral("Не удалось установить защищенное соединение с SMTP-сервером "
                                 "127.0.0.1:%1")},
        FatalCase{"tls_to_a_plain_port", {.mode = "starttls"}, TlsMode::Implicit, "good",
                  kPassword, true,
                  QStringLiteral("Не удалось установить защищенное соединение с SMTP-сервером "
                                 "127.0.0.1:%1")},
        FatalCase{"no_starttls_offered", {.mode = "plain"}, TlsMode::StartTls, "good", kPassword,
                  true, QStringLiteral("SMTP-сервер 127.0.0.1:%1 не поддерживает STARTTLS")},
        FatalCase{"no_server", {}, TlsMode::Implicit, "good", kPassword, false,
                  QStringLiteral("Не удалось соединиться с SMTP-сервером 127.0.0.1:%1")}),
    [](const auto& i) { return std::string(i.param.name); });

// ---------------------------------------------------------------------------------------------
// The sandbox's mail sink, as demo mode uses it

TEST(DemoMailSink, takesTheDemoAccountsLettersAndListsThemForTheReport) {
    // Uses the in-process sandbox service. Port 0 lets the SMTP sink pick a free port, and the
    // client trusts the sink's certificate given as PEM text instead of a file.
    qputenv("VESTREL_HOME", testsupport::BinFolder().toLocal8Bit());
    sandbox::Service service;
    ASSERT_TRUE(service.Start({}));
    QString error;
    ASSERT_TRUE(service.StartSmtp(0, &error)) << error.toStdString();
    EmailJob job;
    job.settings.host = "127.0.0.1";
    job.settings.port = service.SmtpPort();
    job.settings.password = "demo";
    job.settings.caPem = service.SmtpCertificatePem();
    job.timeouts = {5000, 20000};
    job.sender = "demo@example.ru";  // the demo account's address signs in
    job.subject = QStringLiteral("Демо");
    job.text = QStringLiteral("Письмо\n.\nиз демо-режима");
    job.recipients = {{"ann@example.ru", QStringLiteral("Анна")},
                      {"reject@example.ru", ""},
                      {"bob@example.ru", ""}};
    job.pauseMs = 0;
    EmailOutcome out = RunEmail(job);
    EXPECT_TRUE(out.fatal.isEmpty()) << out.fatal.toStdString();
    EXPECT_EQ(out.sent, 2);
    EXPECT_EQ(out.failed, 1);
    EXPECT_EQ(out.recipients[1].result, RecipientResult::Rejected);

    // The letters the sink judged are the account's e-mail list.
    const QString list = webrequest::SendRequest(
        service::ScriptUrl(service.BaseUrl(),
                             QString::fromUtf16(service::script::kEmailMessages)),
        QStringLiteral("login=demo\r\npasswd=demo\r\ndate_start=%1\r\ndate_end=%2")
            .arg(QDate::currentDate().addDays(-1).toString(Qt::ISODate),
                 QDate::currentDate().addDays(1).toString(Qt::ISODate)),
        {});
    EXPECT_TRUE(list.startsWith("1;")) << list.toStdString();
    // In the list, the body's line breaks appear as "++", and per-recipient status 1 marks a taken
    // letter while 5 marks the refused one.
    EXPECT_TRUE(list.contains("txt=Письмо++.++из++демо-режима~")) << list.toStdString();
    EXPECT_TRUE(list.contains("~sg=demo@example.ru~p=ann@example.ru~s=1")) << list.toStdString();
    EXPECT_TRUE(list.contains("~p=reject@example.ru~s=5")) << list.toStdString();
    EXPECT_TRUE(list.contains("~p=bob@example.ru~s=1")) << list.toStdString();

    // The same job sent with another password must end with the sign-in error.
    job.settings.password = "not-demo";
    out = RunEmail(job);
    EXPECT_TRUE(out.fatal.contains(QStringLiteral("не принял имя пользователя или пароль")))
        << out.fatal.toStdString();
}

// Port 0 for both the service and SMTP lets the sandbox pick free ports. Its second stdout line is
// the SMTPS address, and the port is the text after its last colon.
TEST(DemoMailSink, vestrelSandboxRunsItOnRequest) {
    QTemporaryDir dir;
    QProcess sandbox;
    sandbox.start(testsupport::BinFolder() + "/vestrel-sandbox",
                  {"--port", "0", "--smtp-port", "0", "--smtp-ca", dir.filePath("ca.pem")});
    ASSERT_TRUE(sandbox.waitForStarted(10000));
    QStringList lines;
    // The outer loop runs until two lines have arrived or 10 s pass with no output; the inner loop
    // takes every complete line that is already there.
    while (lines.size() < 2 && (sandbox.canReadLine() || sandbox.waitForReadyRead(10000)))
        while (sandbox.canReadLine()) lines << QString::fromUtf8(sandbox.readLine().trimmed());
    ASSERT_EQ(lines.size(), 2) << sandbox.readAllStandardError().toStdString();
    ASSERT_TRUE(lines[1].startsWith("smtps://127.0.0.1:")) << lines[1].toStdString();
    EmailJob job;
    job.settings.host = "127.0.0.1";
    job.settings.port = lines[1].section(u':', -1).toInt();
    // Here the sign-in name is set to the demo account explicitly instead of being left unset.
    job.settings.user = "demo";
    job.settings.password = "demo";
    job.settings.caFile = dir.filePath("ca.pem");
    job.timeouts = {5000, 20000};
    job.sender = "demo@example.ru";
    job.subject = "s";
    job.text = "t";
    job.recipients = {{"ann@example.ru", ""}};
    const EmailOutcome out = RunEmail(job);
    EXPECT_EQ(out.sent, 1) << out.fatal.toStdString();
    sandbox.terminate();
    EXPECT_TRUE(sandbox.waitForFinished(5000));
}

}  // namespace
