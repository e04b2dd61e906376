// The periodic save of a 100 000-contact session while the main thread adds, edits and deletes
// contacts and books: each file loads whole and holds the session exactly as it was when that
// save started (its snapshot); SaveNow waits for a running save and writes the latest state.
// Run under ThreadSanitizer too: the worker and the main thread share nothing but the texts'
// characters.
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QSignalSpy>

#include <random>

#include "app/SessionSaver.h"
#include "tests/support/TestSupport.h"
#include "tests/unit/model/FieldTableSupport.h"
#include "tests/unit/model/SessionTestSupport.h"
#include "tools/vestrel-cli/commands/DemoData.h"

namespace {

using sessiontest::Folder;
using sessiontest::Loaded;

// One change of the kinds the window makes, picked in turn.
class Changes {
public:
    explicit Changes(TSession& s) : s_(s) {}

    void Next() {
        TABook& book = *s_.ABooks[Pick(s_.ABooks.size())];
        switch (count_++ % 7) {
            case 0: {  // add a contact to a book and a mailing
                auto c = std::make_shared<TContact>();
                c->Phon = QStringLiteral("+7999%1").arg(count_, 7, 10, QLatin1Char('0'));
                c->FName = QStringLiteral("Новый");
                book.Contacts.push_back(c);
                s_.Mailings[0]->Contacts.push_back(c);
                break;
            }
            case 1:  // edit a contact, its sort key too
                if (!book.Contacts.empty()) {
                    TContact& c = *book.Contacts[Pick(book.Contacts.size())];
                    c.Phon = QStringLiteral("+7888%1").arg(count_, 7, 10, QLatin1Char('0'));
                    c.LName += QStringLiteral(" изменён");
                    c.MCnt += 1;
                }
                break;
            case 2:  // delete a contact
                if (!book.Contacts.empty())
                    book.Contacts.erase(book.Contacts.begin() +
                                        static_cast<long>(Pick(book.Contacts.size())));
                break;
            case 3: {  // add a book
                auto b = std::make_unique<TABook>();
                b->Name = QStringLiteral("Книга %1").arg(count_);
                b->Groups.push_back(std::make_unique<TGroup>());
                b->Groups[0]->Name = QStringLiteral("Группа");
                s_.ABooks.push_back(std::move(b));
                break;
            }
            case 4:  // delete a book
                if (s_.ABooks.size() > 2)
                    s_.ABooks.erase(s_.ABooks.begin() + static_cast<long>(Pick(s_.ABooks.size())));
                break;
            case 5:  // rename a book, delete a group
                book.Name = QStringLiteral("А %1").arg(count_);
                if (!book.Groups.empty()) book.Groups.pop_back();
                break;
            case 6:  // drop a recipient, change a setting
                if (!s_.Mailings[1]->Contacts.empty()) s_.Mailings[1]->Contacts.pop_back();
                s_.Set2 = !s_.Set2;
                break;
        }
    }
    int Count() const { return count_; }

private:
    std::size_t Pick(std::size_t n) {
        return std::uniform_int_distribution<std::size_t>(0, n - 1)(rng_);
    }

    TSession& s_;
    std::mt19937 rng_{12345};
    int count_ = 0;
};

TEST(PeriodicSave, fileHoldsTheSessionAsItWasWhenTheSaveStarted) {
    Folder folder;
    TSession s;
    QStringList errors;
    s.OnError = [&](const QString& e) { errors << e; };
    demo::Fill(s, demo::kLargeSession);
    s.SetSessionsFolder(folder.Root());
    SessionSaver saver(s);
    saver.SetLoaded(true);
    QSignalSpy finished(&saver, &SessionSaver::periodicSaveFinished);
    Changes changes(s);
    const QString file = folder.Path(QStringLiteral("last.vsx"));

    // One periodic save while the session changes (the ThreadSanitizer build takes minutes
    // over each: the load and compare of 100 000 contacts), then the save at closing.
    for (int round = 0; round < 1; ++round) {
        ASSERT_TRUE(saver.StartPeriodicSave());
        const auto atStart = fieldtest::AsReadBack(s);  // nothing changed since the snapshot
        EXPECT_FALSE(saver.StartPeriodicSave());        // never two at once
        const int before = changes.Count();
        QDeadlineTimer deadline(240000);
        while (saver.PeriodicSaveRunning() && !deadline.hasExpired()) {
            changes.Next();
            QCoreApplication::processEvents();
        }
        ASSERT_FALSE(saver.PeriodicSaveRunning());
        ASSERT_EQ(finished.size(), round + 1);
        EXPECT_EQ(finished.last().at(0).toInt(), 0) << errors.join(u'\n').toStdString();
        EXPECT_GT(changes.Count() - before, 10) << "the main thread hardly ran during the save";

        Loaded back(file);
        ASSERT_EQ(back.result, 0) << back.errors.join(u'\n').toStdString();
        EXPECT_EQ(fieldtest::Difference(*atStart, *back.session), "") << "round " << round;
    }

    // Closing: SaveNow waits for the running save and then writes the state of that moment.
    ASSERT_TRUE(saver.StartPeriodicSave());
    for (int i = 0; i < 50; ++i) changes.Next();
    ASSERT_EQ(saver.SaveNow(), 0);
    EXPECT_FALSE(saver.PeriodicSaveRunning());
    EXPECT_EQ(finished.size(), 2);
    const auto atClose = fieldtest::AsReadBack(s);
    Loaded back(file);
    ASSERT_EQ(back.result, 0);
    EXPECT_EQ(fieldtest::Difference(*atClose, *back.session), "");
    EXPECT_TRUE(errors.isEmpty());
}

TEST(PeriodicSave, failureIsShownOnTheMainThreadAndReported) {
    Folder folder;
    TSession s;
    QStringList errors;
    s.OnError = [&](const QString& e) { errors << e; };
    QDir(folder.Root()).mkdir(QStringLiteral("last.vsx"));  // a folder where the file goes
    s.SetSessionsFolder(folder.Root());
    SessionSaver saver(s);
    EXPECT_FALSE(saver.StartPeriodicSave());  // nothing loaded: nothing written
    saver.SetLoaded(true);
    QSignalSpy finished(&saver, &SessionSaver::periodicSaveFinished);
    ASSERT_TRUE(saver.StartPeriodicSave());
    ASSERT_TRUE(finished.wait(10000));
    EXPECT_EQ(finished.last().at(0).toInt(), -1);
    EXPECT_EQ(errors.size(), 1);
}

}  // namespace
