// Starts bin/vestrel under Xvfb in a fresh program folder, waits for its main window (the
// first-start window is then open over it), sends SIGTERM and reads the session it left with
// vestrel-cli dump: the first-run content must be there.
#include <QDir>
#include <QElapsedTimer>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <csignal>

#include "model/TSession.h"
#include "tests/support/TestSupport.h"

namespace {

// Limit, in milliseconds, on waiting for the ready line; once it passes, the test fails and shows
// the output gathered so far.
constexpr int kReadyTimeoutMs = 90000;

// Starts from the test's own environment, so PATH and the rest pass through, and only the
// program's home folder is replaced.
QProcessEnvironment ProgramEnvironment(const QString& home) {
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("VESTREL_HOME"), home);
    env.remove(QStringLiteral("QT_QPA_PLATFORM"));      // the Xvfb display, not offscreen
    env.remove(QStringLiteral("VESTREL_SERVICE_URL"));  // demo mode: in-process service
    return env;
}

}  // namespace

TEST(Sigterm, savesTheSessionAsClosingDoes) {
    const QString xvfbRun = QStandardPaths::findExecutable(QStringLiteral("xvfb-run"));
    // Skips the test rather than failing it on a machine without xvfb-run.
    if (xvfbRun.isEmpty()) GTEST_SKIP() << "xvfb-run is not installed";
    const QString bin = testsupport::BinFolder();
    const QString vestrel = bin + QStringLiteral("/vestrel");
    const QString cli = bin + QStringLiteral("/vestrel-cli");
    ASSERT_TRUE(QFile::exists(vestrel)) << vestrel.toStdString();
    ASSERT_TRUE(QFile::exists(cli)) << cli.toStdString();

    QTemporaryDir home;
    ASSERT_TRUE(home.isValid());
    // Only the presence of the listed files is set up: each one is opened for writing and left
    // empty in the Dll folder.
    QDir(home.path()).mkpath(QStringLiteral("Dll"));
    for (const QString& name : TSession::RequiredDlls()) {
        QFile f(home.path() + QStringLiteral("/Dll/") + name);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }

    // The shell prints its own pid and then becomes the program, so the pid is the program's.
    QProcess program;
    program.setProcessEnvironment(ProgramEnvironment(home.path()));
    program.setProcessChannelMode(QProcess::MergedChannels);
    // -a lets xvfb-run pick a free display number, and -s passes the screen geometry to the
    // server. The shell receives the program path as $0 and execs it after printing its pid.
    program.start(xvfbRun,
                  {QStringLiteral("-a"), QStringLiteral("-s"),
                   QStringLiteral("-screen 0 1280x1024x24"), QStringLiteral("sh"),
                   QStringLiteral("-c"), QStringLiteral("echo \"pid $$\"; exec \"$0\""), vestrel});
    ASSERT_TRUE(program.waitForStarted());

    QString output;
    qint64 pid = 0;
    QElapsedTimer elapsed;
    elapsed.start();
    // Reads the merged output in rounds of up to 500 ms until the ready line appears. It fails
    // early if the limit passes or the process exits, and either failure message carries the whole
    // output.
    while (!output.contains(QLatin1String("vestrel: main window ready"))) {
        ASSERT_LT(elapsed.elapsed(), kReadyTimeoutMs) << output.toStdString();
        ASSERT_NE(program.state(), QProcess::NotRunning) << output.toStdString();
        program.waitForReadyRead(500);
        output += QString::fromUtf8(program.readAll());
        if (pid == 0) {
            const int at = output.indexOf(QLatin1String("pid "));
            // The pid is taken once, from the text after the first "pid " up to the end of that
            // line.
            if (at >= 0) pid = output.mid(at + 4).section(u'\n', 0, 0).trimmed().toLongLong();
        }
    }
    ASSERT_GT(pid, 0) << output.toStdString();
    // The signal goes to the program itself and not to xvfb-run, because exec kept the shell's
    // pid.
    ASSERT_EQ(::kill(static_cast<pid_t>(pid), SIGTERM), 0);
    ASSERT_TRUE(program.waitForFinished(60000)) << output.toStdString();
    output += QString::fromUtf8(program.readAll());
    // The run must end with exit code 0 after the signal, the same as an ordinary close.
    EXPECT_EQ(program.exitCode(), 0) << output.toStdString();

    // The session written on exit is expected at Data/Sessions/last.vsx under the temporary home.
    const QString file = home.path() + QStringLiteral("/Data/Sessions/last.vsx");
    ASSERT_TRUE(QFile::exists(file)) << output.toStdString();
    QProcess dump;
    dump.start(cli, {QStringLiteral("dump"), file});
    ASSERT_TRUE(dump.waitForFinished(30000));
    const QJsonObject root = QJsonDocument::fromJson(dump.readAllStandardOutput()).object();
    // toInt(-1) makes a missing or non-numeric result field fail the check instead of reading as
    // 0.
    EXPECT_EQ(root.value(QStringLiteral("result")).toInt(-1), 0);
    const QJsonObject session = root.value(QStringLiteral("session")).toObject();

    // The first-run content: exactly one address book, and one mailing with a single recipient
    // whose phone is kSupportPhone.
    const QJsonArray books = session.value(QStringLiteral("ABooks")).toArray();
    ASSERT_EQ(books.size(), 1);
    EXPECT_EQ(books[0].toObject().value(QStringLiteral("Name")).toString(),
              QStringLiteral("Korvana"));
    const QJsonArray mailings = session.value(QStringLiteral("Mailings")).toArray();
    ASSERT_EQ(mailings.size(), 1);
    const QJsonObject mailing = mailings[0].toObject();
    EXPECT_EQ(mailing.value(QStringLiteral("Name")).toString(), QStringLiteral("Поздравление"));
    const QJsonArray recipients = mailing.value(QStringLiteral("Contacts")).toArray();
    ASSERT_EQ(recipients.size(), 1);
    EXPECT_EQ(recipients[0].toObject().value(QStringLiteral("Phon")).toString(),
              QString::fromUtf16(kSupportPhone));
}
