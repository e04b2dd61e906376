// The contact backup through the sandbox service as a separate process (bin/vestrel-sandbox),
// posted through webcall.dll as the program does: saved, brought back as new books, and what
// happens when the service is gone.
#include "messaging/BackupRequests.h"
#include "messaging/webcall/WebRequest.h"
#include "model/ContactBackup.h"
#include "model/TSession.h"
#include "tests/support/BookOutline.h"
#include "tests/support/SandboxProcess.h"
#include "tests/support/TestSupport.h"
#include "tests/support/VendorPair.h"

namespace {

using testsupport::Outline;

// Each test gets its own sandbox process. SetUp points the home folder at the bin folder before
// starting it, and TearDown stops the process and clears that variable again.
class BackupOverHttp : public ::testing::Test {
protected:
    void SetUp() override {
        qputenv("VESTREL_HOME", testsupport::BinFolder().toLocal8Bit());
        ASSERT_TRUE(service.Start());
    }
    void TearDown() override {
        service.Stop();
        qunsetenv("VESTREL_HOME");
    }

    // Credentials demo/demo, an empty second member, the sandbox's base URL and PostCall as the
    // transport that sends the requests.
    messaging::BackupJob Job() const {
        return {testsupport::VendorPair("demo", "demo"), {}, service.BaseUrl(),
                service::PostCall};
    }

    testsupport::SandboxProcess service;
};

TEST_F(BackupOverHttp, savedBooksComeBackAsNewBooks) {
    TSession saved;
    testsupport::AddTrickyBooks(saved);
    const backup::BackupText text = backup::BuildBackupText(saved.ABooks);
    ASSERT_TRUE(messaging::UploadBackup(Job(), text.text));

    const backup::ReadResult read = messaging::DownloadBackup(Job());
    ASSERT_TRUE(read.ok) << read.error.toStdString();
    TSession restored;
    testsupport::AddBook(restored, "Своя");
    const TDateTime now = datetime::EncodeDate(2024, 5, 6) + datetime::EncodeTime(7, 8, 9);
    // Restored books are added after the existing one and named with a prefix built from `now`: 6
    // May 2024 at 7:08:09 becomes "BK 06.05.2024 7:08:09: ", as the expected outline below spells
    // out.
    EXPECT_EQ(backup::RestoreBackup(restored, read.books, now), 7);
    QStringList expected{"Своя/"};
    expected << testsupport::RestoredTrickyOutline(saved.ABooks, "BK 06.05.2024 7:08:09: ");
    EXPECT_EQ(Outline(restored.ABooks), expected);
}

TEST_F(BackupOverHttp, nothingToSaveLeavesTheLastBackup) {
    TSession saved;
    testsupport::AddBook(saved, "Единственная")
        ->Contacts.push_back(testsupport::Contact("+79001234567", "Иванов"));
    ASSERT_TRUE(messaging::UploadBackup(Job(), backup::BuildBackupText(saved.ABooks).text));
    TSession empty;
    // Uploading a backup with no books is refused, and the download that follows still returns the
    // earlier single book.
    EXPECT_FALSE(messaging::UploadBackup(Job(), backup::BuildBackupText(empty.ABooks).text));
    const backup::ReadResult read = messaging::DownloadBackup(Job());
    ASSERT_TRUE(read.ok);
    ASSERT_EQ(read.books.size(), 1u);
    EXPECT_EQ(read.books[0].Name, "Единственная");
}

// A wrong password fails both upload and download. Once the service is stopped, both fail too, and
// the download reports a non-empty error and no books.
TEST_F(BackupOverHttp, wrongPasswordOrNoServiceIsAnError) {
    TSession s;
    testsupport::AddTrickyBooks(s);
    const QString text = backup::BuildBackupText(s.ABooks).text;
    messaging::BackupJob wrong = Job();
    wrong.vendor = testsupport::VendorPair("demo", "не тот");
    EXPECT_FALSE(messaging::UploadBackup(wrong, text));
    EXPECT_FALSE(messaging::DownloadBackup(wrong).ok);

    service.Stop();
    EXPECT_FALSE(messaging::UploadBackup(Job(), text));
    const backup::ReadResult read = messaging::DownloadBackup(Job());
    EXPECT_FALSE(read.ok);
    EXPECT_FALSE(read.error.isEmpty());
    EXPECT_TRUE(read.books.empty());
}

}  // namespace
