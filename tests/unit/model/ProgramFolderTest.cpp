// Where the program looks for its files and keeps each user's data: beside the program (a
// build tree, $VESTREL_HOME) or, installed, in the user's XDG folders, made private.
#include <sys/stat.h>

#include <QDir>
#include <QTemporaryDir>

#include "model/ProgramFolder.h"
#include "tests/support/TestSupport.h"

namespace {

int Mode(const QString& path) {
    struct stat st {};
    return ::stat(QFile::encodeName(path).constData(), &st) == 0 ? int(st.st_mode & 0777) : -1;
}

TEST(ProgramFolder, layoutFollowsTheEnvironmentAndTheFolderBesideThePrograms) {
    QTemporaryDir tmp;
    const QString build = tmp.filePath("build/bin");
    const QString usr = tmp.filePath("usr/lib/vestrel");
    QDir().mkpath(build + "/Data");
    QDir().mkpath(usr + "/Dll");
    const QString home = "/home/anna";
    struct Case {
        QString exe, vestrelHome, xdgData, xdgState;
        QString program, user, logs;
        bool installed;
    } cases[] = {
        // A build tree (Data beside the programs): everything in the program folder.
        {build, "", "/x/data", "", build, build, build + "/Data/Logs", false},
        // $VESTREL_HOME wins over an installation.
        {usr, "/srv/v", "/x/data", "", "/srv/v", "/srv/v", "/srv/v/Data/Logs", false},
        // Installed: the XDG folders, or their defaults under home.
        {usr, "", "/x/data", "/x/state", usr, "/x/data/vestrel", "/x/state/vestrel", true},
        {usr, "", "", "", usr, home + "/.local/share/vestrel", home + "/.local/state/vestrel",
         true},
        // Relative XDG values count as unset.
        {usr, "", "rel/data", "rel/state", usr, home + "/.local/share/vestrel",
         home + "/.local/state/vestrel", true},
    };
    for (const Case& c : cases) {
        const paths::Folders f = paths::ResolveFolders(c.exe, c.vestrelHome, c.xdgData, c.xdgState, home);
        SCOPED_TRACE((c.exe + " home=" + c.vestrelHome + " data=" + c.xdgData).toStdString());
        EXPECT_EQ(f.program, c.program);
        EXPECT_EQ(f.user, c.user);
        EXPECT_EQ(f.logs, c.logs);
        EXPECT_EQ(f.installed, c.installed);
    }
}

// The test programs live in a folder without Data/: with $VESTREL_HOME unset they resolve
// as an installed program does.
class InstalledFolders : public ::testing::Test {
protected:
    void SetUp() override {
        saved_ = qgetenv("VESTREL_HOME");
        qunsetenv("VESTREL_HOME");
        qputenv("XDG_DATA_HOME", QFile::encodeName(tmp_.filePath("new/share")));
        qputenv("XDG_STATE_HOME", QFile::encodeName(tmp_.filePath("state")));
    }
    void TearDown() override {
        qunsetenv("XDG_DATA_HOME");
        qunsetenv("XDG_STATE_HOME");
        if (!saved_.isEmpty()) qputenv("VESTREL_HOME", saved_);
    }
    QTemporaryDir tmp_;
    QByteArray saved_;
};

TEST_F(InstalledFolders, areMadePrivateWithTheSubfoldersTheProgramWritesInto) {
    ASSERT_FALSE(QFileInfo(paths::ProgramFolder() + "/Data").exists());
    // The state base exists, readable by all; ours inside it is still private.
    QDir().mkpath(tmp_.filePath("state"));
    QFile::setPermissions(tmp_.filePath("state"), QFileDevice::Permissions(0x7755));
    QString error;
    ASSERT_TRUE(paths::PrepareUserFolders(&error)) << error.toStdString();

    const QString user = tmp_.filePath("new/share/vestrel");
    EXPECT_EQ(paths::DataFolder(), user + "/Data");
    EXPECT_EQ(paths::SessionsFolder(), user + "/Data/Sessions/");
    EXPECT_EQ(paths::ReportsFolder(), user + "/Reports");
    EXPECT_EQ(paths::FilesFolder(), QDir::homePath());
    EXPECT_TRUE(QFileInfo(user + "/Data/Sessions").isDir());
    EXPECT_TRUE(QFileInfo(user + "/Data/Acts").isDir());
    // Missing base folders are made 0700 as well, never wider.
    EXPECT_EQ(Mode(tmp_.filePath("new")), 0700);
    EXPECT_EQ(Mode(tmp_.filePath("new/share")), 0700);
    EXPECT_EQ(Mode(user), 0700);
    EXPECT_EQ(Mode(tmp_.filePath("state/vestrel")), 0700);
    EXPECT_EQ(paths::LogFolder(), tmp_.filePath("state/vestrel"));
}

TEST_F(InstalledFolders, anExistingDataFolderKeepsItsFilesAndIsMadePrivate) {
    const QString user = tmp_.filePath("new/share/vestrel");
    QDir().mkpath(user + "/Data/Sessions");
    QFile::setPermissions(user, QFileDevice::Permissions(0x7755));
    QFile session(user + "/Data/Sessions/last.vsx");
    ASSERT_TRUE(session.open(QIODevice::WriteOnly));
    session.write("kept");
    session.close();

    ASSERT_TRUE(paths::PrepareUserFolders());
    EXPECT_EQ(Mode(user), 0700);
    ASSERT_TRUE(session.open(QIODevice::ReadOnly));
    EXPECT_EQ(session.readAll(), "kept");
}

TEST_F(InstalledFolders, aFileWhereTheFolderShouldBeIsReported) {
    QDir().mkpath(tmp_.filePath("new/share"));
    QFile blocker(tmp_.filePath("new/share/vestrel"));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    QString error;
    EXPECT_FALSE(paths::PrepareUserFolders(&error));
    EXPECT_TRUE(error.contains("new/share/vestrel")) << error.toStdString();
}

}  // namespace
