// Auto-send tasks: the task file read and written (Windows-1251, "++" for blanks, newest first),
// file names the format cannot hold, the preview of a workbook for a new task, and the module
// started, found running and stopped (a dummy module script).
#include <signal.h>
#include <sys/wait.h>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>

#include "messaging/autosend/AutoSendModule.h"
#include "messaging/autosend/AutoSendPreview.h"
#include "messaging/autosend/AutoSendTasks.h"
#include "model/Cp1251.h"
#include "tests/support/TestSupport.h"

namespace {

using autosend::TaskChoice;

// Creates or replaces the whole file with the given bytes. The tests use it to plant task files
// already encoded to Windows-1251 and to write the dummy module script.
void WriteBytes(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

// A task line has nine tilde-separated fields: ID, Status, DT, Delta, FN, C1, C2, C3 and CDelta. A
// "++" inside a field reads as one space, so "01.02.2027++10:00" becomes "01.02.2027 10:00".
// TaskRow gives the three columns a list shows: status, date and file name.
TEST(AutoSendTasks, LinesAsTasks) {
    const TASM t =
        autosend::ParseTaskLine("3~1~01.02.2027++10:00~5~/home/Мои++файлы/рассылка.xls~1~2~0~4");
    EXPECT_EQ(t.ID, "3");
    EXPECT_EQ(t.Status, 1);
    EXPECT_EQ(t.DT, "01.02.2027 10:00");
    EXPECT_EQ(t.Delta, "5");
    EXPECT_EQ(t.FN, "/home/Мои файлы/рассылка.xls");
    EXPECT_EQ(QStringList({t.C1, t.C2, t.C3, t.CDelta}), QStringList({"1", "2", "0", "4"}));
    EXPECT_EQ(autosend::TaskRow(t),
              QStringList({"1", "01.02.2027 10:00", "/home/Мои файлы/рассылка.xls"}));

    // Missing fields stay empty; a Status that is no number stops the reading there.
    const TASM shortLine = autosend::ParseTaskLine("7~2~~");
    // "7~2~~" holds only four fields, so FN, the fifth field, stays empty.
    EXPECT_EQ(shortLine.ID, "7");
    EXPECT_EQ(shortLine.Status, 2);
    EXPECT_TRUE(shortLine.FN.isEmpty());
    // The status "x" stops the parse, so Status stays 0 and FN stays empty although "/f.xls" is
    // present in the line.
    const TASM badStatus = autosend::ParseTaskLine("8~x~dt~~/f.xls~1~2~3~0");
    EXPECT_EQ(badStatus.ID, "8");
    EXPECT_EQ(badStatus.Status, 0);
    EXPECT_TRUE(badStatus.FN.isEmpty());
}

TEST(AutoSendTasks, NewTaskGoesFirstWithTheLineCountAsId) {
    QTemporaryDir dir;
    const QString cfg = dir.filePath("Data/as.cfg");
    std::vector<TASM> tasks;
    QString error;
    // A missing file, even in a missing Data folder, reads as success with an empty list rather
    // than as an error.
    ASSERT_TRUE(autosend::ReadTasks(cfg, &tasks, &error));  // no file: no tasks
    EXPECT_TRUE(tasks.empty());

    const TaskChoice first{1, 2, 0, "/data/Мои файлы/первая.xls", 0};
    // The Data folder does not exist yet, so AddASTask must create it before it writes.
    ASSERT_TRUE(autosend::AddASTask(cfg, first, &error)) << error.toStdString();
    EXPECT_EQ(testsupport::ReadFile(cfg),
              cp1251::Encode(u"0~2~~~/data/Мои++файлы/первая.xls~1~2~0~0\r\n"));

    // The module changed the file meanwhile: the new task goes on top of what is there now.
    WriteBytes(cfg,
               cp1251::Encode(u"2~1~01.01.2027++9:00~~/a.xls~1~2~3~0\r\n1~2~~~/b.xls~1~2~0~0\r\n"
                              u"0~0~~~/c.xls~1~2~0~0\r\n"));
    // The file now holds three lines, so the new task gets ID "3". It goes above them, and the old
    // lines keep their order below it.
    ASSERT_TRUE(autosend::AddASTask(cfg, {3, 1, 2, "/d.xlsx", 5}, &error)) << error.toStdString();
    ASSERT_TRUE(autosend::ReadTasks(cfg, &tasks, &error));
    ASSERT_EQ(tasks.size(), 4u);
    EXPECT_EQ(tasks[0].ID, "3");
    EXPECT_EQ(tasks[0].Status, 2);
    EXPECT_EQ(tasks[0].FN, "/d.xlsx");
    EXPECT_EQ(QStringList({tasks[0].C1, tasks[0].C2, tasks[0].C3, tasks[0].CDelta}),
              QStringList({"3", "1", "2", "5"}));
    // The hour is kept as written ("9:00"), not padded.
    EXPECT_EQ(tasks[1].DT, "01.01.2027 9:00");
    EXPECT_EQ(tasks[3].FN, "/c.xls");
    // Hidden files are listed too, so a temporary or backup file left behind by the write would
    // fail this check.
    EXPECT_EQ(QDir(dir.filePath("Data")).entryList(QDir::Files | QDir::Hidden),
              QStringList({"as.cfg"}));
}

// A task file that cannot be read, or a folder where it cannot be written, is an error message,
// never a task list silently started anew.
TEST(AutoSendTasks, UnreadableOrUnwritableTaskFile) {
    QTemporaryDir dir;
    const QString asFolder = dir.filePath("folder/as.cfg");
    // mkpath makes as.cfg itself a directory, so the path exists but cannot be opened as a file.
    ASSERT_TRUE(QDir().mkpath(asFolder));
    WriteBytes(dir.filePath("file"), "not a folder");
    const QString underFile = dir.filePath("file/as.cfg");
    // The second path runs through a regular file, so neither the folder nor the task file can be
    // created there.
    for (const QString& cfg : {asFolder, underFile}) {
        SCOPED_TRACE(cfg.toStdString());
        QString error;
        EXPECT_FALSE(autosend::AddASTask(cfg, {1, 2, 0, "/a.xls", 0}, &error));
        // The error starts with "255=" and names the path, for both ways of failing.
        EXPECT_TRUE(error.startsWith("255=")) << error.toStdString();
        EXPECT_TRUE(error.contains(cfg)) << error.toStdString();
    }
    std::vector<TASM> tasks;
    QString error;
    // Reading a directory is an error, not an empty task list.
    EXPECT_FALSE(autosend::ReadTasks(asFolder, &tasks, &error));
    // The failed write must not replace the blocking file with a folder.
    EXPECT_EQ(testsupport::ReadFile(dir.filePath("file")), "not a folder");
}

// Each name below is refused both by FileNameProblem and by AddASTask. A space is written as "++",
// so "c+ d" would be stored as "c+++d", with a lone "+" joined to the blank marker.
TEST(AutoSendTasks, RefusesNamesTheFileCannotHold) {
    QTemporaryDir dir;
    const QString cfg = dir.filePath("as.cfg");
    const QByteArray before = cp1251::Encode(u"0~2~~~/a.xls~1~2~0~0\r\n");
    WriteBytes(cfg, before);
    for (const QString& name :
         {QString("/data/a~b.xls"), QString("/data/a\nb.xls"), QString("/data/a\r.xls"),
          QString("/data/a++b.xls"), QString("/data/c+ d.xls"), QString("/data/c +d.xls"),
          QString("/data/tab\tname.xls"), QString("\"/data/q.xls"), QString("/data/日本.xls"),
          QString()}) {
        SCOPED_TRACE(name.toStdString());
        EXPECT_FALSE(autosend::FileNameProblem(name).isEmpty());
        QString error;
        EXPECT_FALSE(autosend::AddASTask(cfg, {1, 2, 0, name, 0}, &error));
        EXPECT_TRUE(error.startsWith("255=")) << error.toStdString();
        // After each refusal the task file is unchanged byte for byte.
        EXPECT_EQ(testsupport::ReadFile(cfg), before);
    }
    // A "+" that touches no space is accepted, and so are "№" and guillemets, which Windows-1251
    // can encode.
    for (const QString& name :
         {QString("/data/Мои файлы/c+d.xls"), QString("/data/№1 «итог».xlsx")})
        EXPECT_EQ(autosend::FileNameProblem(name), "") << name.toStdString();
}

// The fixture has two sheets, and the second one is checked. Its preview block is ten rows by ten
// captions. preview.columns holds 1-based (sheet, column) pairs.
TEST(AutoSendPreview, BlockOfEverySheetAndTheColumnsToChoose) {
    autosend::WorkbookPreview preview;
    QString error;
    ASSERT_TRUE(autosend::LoadPreview(testsupport::DataFolder() + "/workbooks/libreoffice.xlsx",
                                      &preview, &error))
        << error.toStdString();
    ASSERT_EQ(preview.sheets.size(), 2u);
    const auto& mailing = preview.sheets[1];
    EXPECT_EQ(mailing.name, "Рассылка");
    EXPECT_EQ(mailing.captions.size(), 10);
    EXPECT_EQ(mailing.captions.last(), "10");
    ASSERT_EQ(mailing.rows.size(), 10);
    EXPECT_EQ(mailing.rows[9].mid(0, 4),
              QStringList({"+79000000010", "Текст 10", "01.01.2027 10:10", ""}));
    EXPECT_EQ(preview.columns, (std::vector<autosend::ColumnRef>{
                                   {1, 1}, {1, 2}, {1, 3}, {1, 4}, {2, 1}, {2, 2}, {2, 3}}));
    // The first entry means no column chosen, so entry i of the list stands for the i-th ref
    // given.
    EXPECT_EQ(autosend::ColumnChoices({{2, 3}}),
              QStringList({"столбец не указан", "Лист: 2 Столбец (колонка): 3"}));

    // A file that is not a workbook fails with a "255=" error.
    EXPECT_FALSE(autosend::LoadPreview(testsupport::DataFolder() + "/workbooks/make_fixtures.py",
                                       &preview, &error));
    EXPECT_TRUE(error.startsWith("255=")) << error.toStdString();
}

TEST(AutoSendPreview, ColumnKIsListedColumnLIsNot) {
    workbook::WorkbookContent content;
    content.sheets.resize(1);
    content.sheets[0].rows.resize(10);
    content.sheets[0].rows[9].resize(12);
    content.sheets[0].rows[9][10].text = "K10";
    content.sheets[0].rows[9][11].text = "L10";
    // MakePreview builds the preview from content already in memory, with no file read.
    const auto preview = autosend::MakePreview("x", content);
    // Column K, the eleventh, is offered as {1, 11} even though only row 10 has data in it; column
    // L, the twelfth, is not offered.
    EXPECT_EQ(preview.columns, (std::vector<autosend::ColumnRef>{{1, 11}}));
    // The shown row is cut to ten cells, though the column list reaches column 11.
    EXPECT_EQ(preview.sheets[0].rows[9].size(), 10);
}

// Only when both arguments are nonzero does ReadyEnabled return true.
TEST(AutoSendPreview, ReadyNeedsRecipientsAndText) {
    EXPECT_FALSE(autosend::ReadyEnabled(0, 0));
    EXPECT_FALSE(autosend::ReadyEnabled(1, 0));
    EXPECT_FALSE(autosend::ReadyEnabled(0, 2));
    EXPECT_TRUE(autosend::ReadyEnabled(1, 2));
}

// A dummy module: a script under the module's name that waits to be ended.
class AutoSendModule : public ::testing::Test {
protected:
    // The dummy script writes a file named "ran" next to itself when it starts, exits 0 on TERM,
    // and otherwise loops forever.
    void SetUp() override {
        ASSERT_TRUE(dir_.isValid());
        module_ = dir_.filePath(autosend::kModuleName);
        WriteBytes(module_,
                   "#!/bin/sh\necho started > \"$(dirname \"$0\")/ran\"\n"
                   "trap 'exit 0' TERM\nwhile :; do sleep 0.2; done\n");
        // The owner needs execute permission so the script can be run directly under the module's
        // name.
        QFile::setPermissions(module_, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        // With VESTREL_NO_OPEN unset StartModule really launches; the last test shows what happens
        // when it is set.
        qunsetenv("VESTREL_NO_OPEN");
        // Another copy of the module may run on this machine (another test run): start clean.
        ASSERT_TRUE(autosend::RunningProcesses().empty()) << "a VESTREL_ASM.exe runs already";
    }
    // Stops any module a failed test left running, then sets VESTREL_NO_OPEN back to "1".
    // StopModule finding nothing is harmless here.
    void TearDown() override {
        autosend::StopModule();
        qputenv("VESTREL_NO_OPEN", "1");
    }
    // Polls up to 100 times, 50 ms apart (about five seconds), then checks once more so the result
    // is the final state.
    bool WaitFor(const std::function<bool()>& done) {
        for (int i = 0; i < 100 && !done(); ++i) QThread::msleep(50);
        return done();
    }
    QTemporaryDir dir_;
    QString module_;
};

TEST_F(AutoSendModule, StartedOnceFoundRunningAndStopped) {
    const auto started = autosend::StartModule(module_);
    EXPECT_EQ(started.outcome, autosend::StartOutcome::Started) << started.message.toStdString();
    // The process may appear a little after StartModule returns, so the test waits for it.
    ASSERT_TRUE(WaitFor([] { return !autosend::RunningProcesses().empty(); }));
    // The "ran" file shows the script body itself ran, not just that a process was found.
    ASSERT_TRUE(WaitFor([&] { return QFile::exists(dir_.filePath("ran")); }));

    // A second start launches nothing; it reports AlreadyRunning with a message starting "0=".
    const auto again = autosend::StartModule(module_);
    EXPECT_EQ(again.outcome, autosend::StartOutcome::AlreadyRunning);
    EXPECT_EQ(again.message, "0=Модуль уже запущен");
    EXPECT_EQ(autosend::RunningProcesses().size(), 1u);

    QString message;
    // StopModule returns how many modules it stopped. The test waits afterwards because the
    // process may still be ending.
    EXPECT_EQ(autosend::StopModule(autosend::kModuleName, &message), 1);
    EXPECT_TRUE(WaitFor([] { return autosend::RunningProcesses().empty(); }));
    // With nothing running, StopModule returns 0 and explains that in the message.
    EXPECT_EQ(autosend::StopModule(autosend::kModuleName, &message), 0);
    EXPECT_EQ(message, "0=Модуль автоматической отправки не запущен");
}

// A module that forks a copy of itself (a shell's subshell, or a fork before it starts a
// helper) is still one module, and stopping it is told once.
TEST_F(AutoSendModule, AForkedCopyIsPartOfTheModule) {
    // The script runs a background subshell, and its TERM trap kills that child before exiting, so
    // two shell processes run under the module.
    WriteBytes(module_,
               "#!/bin/sh\n( while :; do sleep 0.2; done ) &\nchild=$!\n"
               "trap 'kill $child; exit 0' TERM\n"
               "echo started > \"$(dirname \"$0\")/ran\"\nwhile :; do sleep 0.2; done\n");
    ASSERT_EQ(autosend::StartModule(module_).outcome, autosend::StartOutcome::Started);
    ASSERT_TRUE(WaitFor([&] { return QFile::exists(dir_.filePath("ran")); }));
    // The parent and its forked child count as one module.
    EXPECT_EQ(autosend::RunningProcesses().size(), 1u);
    // The stop is reported once, and both processes are gone afterwards.
    EXPECT_EQ(autosend::StopModule(), 1);
    EXPECT_TRUE(WaitFor([] { return autosend::RunningProcesses().empty(); }));
}

TEST_F(AutoSendModule, MissingOrNotStartable) {
    // A path in a folder that does not exist gives Missing, with a "255=" message that names the
    // path.
    const auto missing = autosend::StartModule(dir_.filePath("nowhere/VESTREL_ASM.exe"));
    EXPECT_EQ(missing.outcome, autosend::StartOutcome::Missing);
    EXPECT_TRUE(missing.message.startsWith("255=")) << missing.message.toStdString();
    EXPECT_TRUE(missing.message.contains("nowhere")) << missing.message.toStdString();

    // The script loses its execute bits.
    QFile::setPermissions(module_, QFile::ReadOwner | QFile::WriteOwner);
    // Root may run a file without execute bits through no exec call: only check there is no
    // process left when the start failed.
    const auto notExecutable = autosend::StartModule(module_);
    // If the start did succeed, nothing more is checked.
    if (notExecutable.outcome != autosend::StartOutcome::Started) {
        EXPECT_EQ(notExecutable.outcome, autosend::StartOutcome::Failed);
        EXPECT_TRUE(autosend::RunningProcesses().empty());
    }
}

TEST_F(AutoSendModule, OnlyLoggedWhenOpeningIsDisabled) {
    qputenv("VESTREL_NO_OPEN", "1");
    // With VESTREL_NO_OPEN set, StartModule still reports Started, but no process runs and "ran"
    // never appears. The 200 ms wait gives a wrongly launched script time to show itself.
    EXPECT_EQ(autosend::StartModule(module_).outcome, autosend::StartOutcome::Started);
    QThread::msleep(200);
    EXPECT_TRUE(autosend::RunningProcesses().empty());
    EXPECT_FALSE(QFile::exists(dir_.filePath("ran")));
}

}  // namespace
