// The start of the program: the helper-file check, loading the session file, the start
// password and the hand-over to the main window, and the save when the main window closes.
#include <QElapsedTimer>
#include <QMessageBox>
#include <QSignalSpy>
#include <QtTest>

#include "ProgramFolderFixture.h"
#include "account/forms/SettingsPage.h"
#include "app/SessionSaver.h"
#include "app/TForm1.h"
#include "app/TForm3.h"
#include "model/Notices.h"
#include "model/TSession.h"
#include "ui/MessageBox.h"

namespace {

// One time budget, in milliseconds, shared by every wait for a start stage.
constexpr int kStartTimeoutMs = 20000;

// The windows as the program entry wires them.
struct Program {
    TForm3 loader;
    // Members are built in declaration order, so loader exists before main asks it for the
    // session; both windows work on that one session.
    TForm1 main{loader.Session()};
    // Records each programEnd emission, whose first argument is the exit code the tests check.
    QSignalSpy ended{&loader, &TForm3::programEnd};
    QTimer plainWindowCloser;  // answers the plain error window of a file that cannot be read

    Program() {
        loader.SetMainWindow(&main);
        // Every 200 ms, any modal QMessageBox that is active is accepted, so a blocking window
        // cannot stall a start that is expected to fail.
        QObject::connect(&plainWindowCloser, &QTimer::timeout, [] {
            if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget()))
                box->accept();
        });
        plainWindowCloser.start(200);
        // Closing the main window ends the program with code 0, so a normal close shows up in
        // `ended` as 0.
        QObject::connect(&main, &TForm1::closed, &loader, [this] { loader.EndProgram(0); });
    }
    void Start() { loader.show(); }
    // Polls until the loader's label shows the password prompt, or gives up after kStartTimeoutMs.
    bool WaitForPrompt() {
        return QTest::qWaitFor(
            [this] {
                return loader.RzLabel1()->text() ==
                       QStringLiteral("Введите пароль для запуска программы");
            },
            kStartTimeoutMs);
    }
    bool WaitForMainWindow() {
        return QTest::qWaitFor([this] { return main.FirstActivationDone(); }, kStartTimeoutMs);
    }
};

}  // namespace

class LoaderTest : public QObject {
    Q_OBJECT
private slots:
    // Message boxes are reset and the notices list is emptied, so the notice count after a start
    // counts only that run's notices.
    void init() {
        ui::MessageBox::clearAnswers();
        ui::MessageBox::ClearHistory();
        ui::MessageBox::setAutoAnswer(0);
        notices::List().Clear();
    }

    // The two names given to the fixture are the two the message must list, each under the
    // folder's "/Dll/" and joined by "; ". The program must end with a non-zero code after a
    // single message.
    void missingDllsEndTheProgramWithBothPaths() {
        ProgramFolderFixture folder(
            {QStringLiteral("textseal.dll"), QStringLiteral("sumwords.dll")});
        Program p;
        p.Start();
        QTRY_COMPARE_WITH_TIMEOUT(p.ended.count(), 1, kStartTimeoutMs);
        QVERIFY(p.ended.at(0).at(0).toInt() != 0);

        const QString dll = folder.Path() + QStringLiteral("/Dll/");
        const QString expected =
            QStringLiteral("0=Программе не удалось обнаружить необходимые файлы:\n255=") + dll +
            QStringLiteral("textseal.dll; ") + dll +
            QStringLiteral(
                "sumwords.dll\n0=Выполнеие остановлено, приносим извинения и просим "
                "обратиться в службу поддержки");
        QCOMPARE(ui::MessageBox::History().size(), 1);
        QCOMPARE(ui::MessageBox::History().at(0).Txt, expected);
        QCOMPARE(ui::MessageBox::History().at(0).T, 2);
        QCOMPARE(ui::MessageBox::History().at(0).BT, 0);
        // Nothing was loaded, shown or written.
        QTest::qWait(1500);
        QVERIFY(!p.main.isVisible());
        QVERIFY(!QFile::exists(folder.SessionFile()));
    }

    // Without a session file the session starts empty. After the hand-over it holds one address
    // book and one mailing, the first section is open, Timer4 runs every 20000 ms, and ten notices
    // are listed.
    void noSessionFileStartsEmptyAndAddsTheFirstRunContent() {
        ProgramFolderFixture folder;
        Program p;
        QVERIFY(p.loader.Session().ABooks.empty());
        p.Start();
        QVERIFY(p.WaitForMainWindow());
        QCOMPARE(p.loader.RzLabel1()->text(), QStringLiteral("Данные загружены"));
        QVERIFY(p.main.isVisible());
        QVERIFY(!p.loader.isVisible());
        // -1 is the state after a normal hand-over; the unreadable file case leaves -2.
        QCOMPARE(p.loader.LoadState(), -1);

        const TSession& s = p.loader.Session();
        QCOMPARE(s.ABooks.size(), size_t(1));
        QCOMPARE(s.ABooks[0]->Name, QStringLiteral("Korvana"));
        QCOMPARE(s.Mailings.size(), size_t(1));
        QCOMPARE(s.Mailings[0]->Name, QStringLiteral("Поздравление"));
        QCOMPARE(p.main.CurrentSection(), 0);
        QVERIFY(p.main.Timer4()->isActive());
        QCOMPARE(p.main.Timer4()->interval(), 20000);
        QCOMPARE(notices::List().Count(), 10);
        // The loader added the built-in centres; the activation's balance refresh chose the
        // first, which the service label names.
        QCOMPARE(s.SMSCs.size(), size_t(4));
        QCOMPARE(s.ActiveSMSC, s.SMSCs.front().get());
        QVERIFY(p.main.RzLabel45()->text().contains(QStringLiteral("Vestrel")));
        // No window title carries Qt's " — <display name>" suffix.
        QCOMPARE(QGuiApplication::applicationDisplayName(), QCoreApplication::applicationName());

        // Closing saves and ends the program.
        p.main.close();
        // close emits closed, which ends the program with 0; LoadBack then reads the written file
        // again and reports 0 through `loaded`.
        QTRY_COMPARE(p.ended.count(), 1);
        QCOMPARE(p.ended.at(0).at(0).toInt(), 0);
        int loaded = -1;
        auto back = folder.LoadBack(&loaded);
        QCOMPARE(loaded, 0);
        QCOMPARE(back->ABooks.size(), size_t(1));
        QCOMPARE(back->ABooks[0]->Name, QStringLiteral("Korvana"));
    }

    // The stored value's first character says whether to ask: "1" asks, while "0" does not (see
    // closingKeepsTheStartPassword). The rest is the password.
    void startPassword_data() {
        QTest::addColumn<QString>("prgPswd");
        QTest::addColumn<QString>("typing");  // "\b" is a backspace
        QTest::addColumn<bool>("unlocks");
        QTest::newRow("wrong text does nothing") << "1secret"
                                                 << "secre" << false;
        QTest::newRow("right text unlocks") << "1secret"
                                            << "secret" << true;
        // " 1secret " against "  secret" still unlocks, because blanks around both the stored and
        // the typed text are dropped before comparing.
        QTest::newRow("blanks around both are ignored") << " 1secret "
                                                        << "  secret" << true;
        QTest::newRow("wrong then corrected") << "1secret"
                                              << "secrex\bt" << true;
        // "1" alone stores an empty password. Typing "x" and then a backspace leaves the box
        // empty, and it is that edit which unlocks, not the box starting empty.
        QTest::newRow("empty password: an edit leaving the box empty") << "1"
                                                                       << "x\b" << true;
    }

    void startPassword() {
        QFETCH(QString, prgPswd);
        QFETCH(QString, typing);
        QFETCH(bool, unlocks);
        ProgramFolderFixture folder;
        folder.WriteSessionWithPassword(prgPswd);
        Program p;
        const int heightBefore = p.loader.height();
        p.Start();
        QVERIFY(p.WaitForPrompt());
        QVERIFY(p.loader.RzPanel7()->isVisible());
        // The prompt panel grows the loader by exactly 29 pixels.
        QCOMPARE(p.loader.height(), heightBefore + 29);
        QCOMPARE(p.loader.RzMaskEdit1()->echoMode(), QLineEdit::Password);

        // Characters are sent one at a time, with '\b' as Backspace, and the password is checked
        // after each edit. In "secrex\bt", "secrex" fails, then the backspace and "t" give
        // "secret".
        for (QChar c : typing) {
            if (c == u'\b')
                QTest::keyClick(p.loader.RzMaskEdit1(), Qt::Key_Backspace);
            else
                QTest::keyClicks(p.loader.RzMaskEdit1(), QString(c));
        }
        if (unlocks) {
            QCOMPARE(p.loader.RzLabel1()->text(), QStringLiteral("Авторизация успешна"));
            QVERIFY(p.WaitForMainWindow());
            QVERIFY(p.main.isVisible());
        } else {
            // Waits 3 s to show that a wrong text neither unlocks later nor ends the program.
            QTest::qWait(3000);
            QCOMPARE(p.loader.RzLabel1()->text(),
                     QStringLiteral("Введите пароль для запуска программы"));
            QVERIFY(!p.main.isVisible());
            QCOMPARE(p.ended.count(), 0);
        }
    }

    // "Данные загружены" shows for a second, then the window fades out (25 steps of 100 ms)
    // and the main window comes, once.
    void handOverComesOnceAfterTheWaitAndTheFade() {
        ProgramFolderFixture folder;
        Program p;
        QSignalSpy shown(&p.loader, &TForm3::mainWindowShown);
        p.Start();
        QVERIFY(QTest::qWaitFor(
            [&] { return p.loader.RzLabel1()->text() == QStringLiteral("Данные загружены"); },
            kStartTimeoutMs));
        // The nominal delay is 1000 ms of display plus 25 × 100 ms of fade, which is 3500 ms. The
        // accepted range of 3300 to 4400 ms allows for timer slack.
        QElapsedTimer sinceLoaded;
        sinceLoaded.start();
        QVERIFY(QTest::qWaitFor([&] { return shown.count() > 0; }, 10000));
        const qint64 ms = sinceLoaded.elapsed();
        qInfo("hand-over %lld ms after the load", static_cast<long long>(ms));
        QVERIFY2(ms >= 3300 && ms < 4400, qPrintable(QString::number(ms)));
        // A further 2.5 s wait shows that mainWindowShown is not emitted a second time.
        QTest::qWait(2500);
        QCOMPARE(shown.count(), 1);
        QVERIFY(p.main.isVisible());
        QVERIFY(!p.loader.isVisible());
    }

    // The loader is as wide as its texts need, whatever the font.
    void loaderTextsFit() {
        // The application font is enlarged 1.5 times before the loader exists, and restored only
        // after the inner scope has destroyed the Program, so later tests get the old font.
        const QFont before = QApplication::font();
        QFont big = before;
        big.setPointSizeF(before.pointSizeF() * 1.5);
        QApplication::setFont(big);
        ProgramFolderFixture folder;
        {
            Program p;
            p.Start();
            QVERIFY(QTest::qWaitForWindowExposed(&p.loader));
            QLabel* tagline = p.loader.RzLabel2();
            QCOMPARE(tagline->text(),
                     QStringLiteral("Программа для отправки СМС и создания СМС рассылок"));
            // The tagline must have at least its preferred width, and it must end inside the
            // loader's width.
            QVERIFY2(tagline->width() >= tagline->sizeHint().width(),
                     qPrintable(QStringLiteral("%1 < %2")
                                    .arg(tagline->width())
                                    .arg(tagline->sizeHint().width())));
            QVERIFY(tagline->geometry().right() < p.loader.width());
            // The program is ended before the Program leaves scope.
            p.loader.EndProgram(0);
        }
        QApplication::setFont(before);
    }

    void showPasswordUnmasks() {
        ProgramFolderFixture folder;
        folder.WriteSessionWithPassword(QStringLiteral("1secret"));
        Program p;
        p.Start();
        QVERIFY(p.WaitForPrompt());
        // Each click on the check box switches the echo mode, and a second click switches it back.
        QCOMPARE(p.loader.RzCheckBox6()->text(), QStringLiteral(" Показать пароль"));
        p.loader.RzCheckBox6()->click();
        QCOMPARE(p.loader.RzMaskEdit1()->echoMode(), QLineEdit::Normal);
        p.loader.RzCheckBox6()->click();
        QCOMPARE(p.loader.RzMaskEdit1()->echoMode(), QLineEdit::Password);
    }

    // The start password survives a run in which the settings page was never opened, and a
    // "0" password starts without a prompt yet stays in the settings row.
    void closingKeepsTheStartPassword_data() {
        QTest::addColumn<QString>("prgPswd");
        QTest::addColumn<bool>("asks");
        QTest::newRow("asked") << "1secret" << true;
        QTest::newRow("kept without asking") << "0secret" << false;
    }

    // With either prefix, the settings row shows the password without its first character, and
    // RzCheckBox7 is checked only when the prompt was shown. The saved value after closing equals
    // what was written, prefix included.
    void closingKeepsTheStartPassword() {
        QFETCH(QString, prgPswd);
        QFETCH(bool, asks);
        ProgramFolderFixture folder;
        folder.WriteSessionWithPassword(prgPswd);
        Program p;
        p.Start();
        if (asks) {
            QVERIFY(p.WaitForPrompt());
            QTest::keyClicks(p.loader.RzMaskEdit1(), QStringLiteral("secret"));
        }
        QVERIFY(p.WaitForMainWindow());
        SettingsPage* settings = p.main.Settings();
        QCOMPARE(settings->RzMaskEdit1()->text(), QStringLiteral("secret"));
        QCOMPARE(settings->RzCheckBox7()->isChecked(), asks);
        p.main.close();
        QTRY_COMPARE(p.ended.count(), 1);
        QCOMPARE(folder.LoadBack()->PrgPswd, prgPswd);
    }

    void unreadableSessionFileIsNeverOverwritten() {
        ProgramFolderFixture folder;
        // Unreadable bytes end the start with code 1, the error label and load state -2, and the
        // main window is never shown.
        const QByteArray garbage("this is not a session file \x01\x02\x03");
        folder.WriteRaw(garbage);
        Program p;
        p.Start();
        QTRY_COMPARE_WITH_TIMEOUT(p.ended.count(), 1, kStartTimeoutMs);
        QCOMPARE(p.ended.at(0).at(0).toInt(), 1);
        QCOMPARE(p.loader.RzLabel1()->text(), QStringLiteral("Ошибка при запуске программы"));
        QCOMPARE(p.loader.LoadState(), -2);
        QVERIFY(!p.main.isVisible());
        // Neither the periodic save nor a save of the session end may replace the file.
        QVERIFY(!p.main.Saver().StartPeriodicSave());
        QCOMPARE(p.main.Saver().SaveNow(), -1);
        QCOMPARE(folder.ReadRaw(), garbage);
    }
};

QTEST_MAIN(LoaderTest)
#include "LoaderTest.moc"
