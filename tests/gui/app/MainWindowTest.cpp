// The main window shell: section navigation and its highlight, the menus, the interface
// options, the notices of the information line, the first-start window and the saver.
#include <QMenuBar>
#include <QSignalSpy>
#include <QtTest>

#include "ProgramFolderFixture.h"
#include "account/forms/SettingsPage.h"
#include "app/Pictures.h"
#include "app/SessionSaver.h"
#include "app/TForm1.h"
#include "app/TForm4.h"
#include "model/Notices.h"
#include "model/TSession.h"
#include "ui/MessageBox.h"
#include "ui/SectionPage.h"
#include "ui/TreeView.h"

namespace {

const char* const kLabels[] = {"RzLabel17", "RzLabel16", "RzLabel18",
                               "RzLabel19", "RzLabel20", "RzLabel38"};
const char* const kIcons[] = {"Image7", "Image8", "Image9", "Image10", "Image11", "Image3"};

bool SamePicture(const QLabel* label, const QPixmap& expected) {
    return label->pixmap().toImage() == expected.toImage();
}

// A main window over a loaded session, after its first activation.
struct Window {
    TSession session;
    TForm1 form{session};
    Window() {
        form.SessionLoaded();
        form.show();
    }
    bool Ready() {
        return QTest::qWaitFor([this] { return form.FirstActivationDone(); }, 5000);
    }
    QLabel* Label(const char* name) { return form.findChild<QLabel*>(QLatin1String(name)); }
    QAction* Action(const char* name) { return form.findChild<QAction*>(QLatin1String(name)); }
};

}  // namespace

class MainWindowTest : public QObject {
    Q_OBJECT
private slots:
    void init() {
        folder_ = std::make_unique<ProgramFolderFixture>();
        ui::MessageBox::clearAnswers();
        ui::MessageBox::setAutoAnswer(0);
        notices::FillStandard(notices::List());
    }
    void cleanup() { folder_.reset(); }

    void firstActivationAddsFirstRunContentAndOpensMailings() {
        Window w;
        QVERIFY(w.Ready());
        QCOMPARE(w.session.ABooks[0]->Name, QStringLiteral("Korvana"));
        QCOMPARE(w.form.CurrentSection(), 0);
        QCOMPARE(w.form.windowTitle(), QStringLiteral("Vestrel v.1.07.7.3"));
        QVERIFY(w.form.Timer(10)->isActive());
        QCOMPARE(w.form.Timer(10)->interval(), 300000);
    }

    void loginHoldingAWebPageIsDropped() {
        Window w;
        w.session.Login = QStringLiteral("<!DOCTYPE html><html>");
        w.session.Pswd = QStringLiteral("x");
        QVERIFY(w.Ready());
        QVERIFY(w.session.Login.isEmpty());
        QVERIFY(w.session.Pswd.isEmpty());
    }

    void navigation_data() {
        QTest::addColumn<int>("index");
        for (int i = 0; i < 6; ++i) QTest::newRow(kLabels[i]) << i;
    }

    void navigation() {
        QFETCH(int, index);
        Window w;
        QVERIFY(w.Ready());
        QLabel* label = w.Label(kLabels[index]);
        QVERIFY(label);
        for (int twice = 0; twice < 2; ++twice) {  // the chosen label again changes nothing
            QTest::mouseClick(label, Qt::LeftButton);
            QCOMPARE(w.form.CurrentSection(), index);
            QCOMPARE(w.form.Image4()->y(),
                     w.form.PositionTable().Value(QLatin1String(kLabels[index])).toInt() - 5);
            for (int i = 0; i < 6; ++i) {
                const int picture = i == index ? 2 * i : 2 * i + 1;
                QVERIFY2(SamePicture(w.Label(kIcons[i]), pictures::ImageList1(picture)), kIcons[i]);
            }
        }
    }

    void commandsThatOpenSections_data() {
        QTest::addColumn<QString>("how");
        QTest::addColumn<int>("index");
        QTest::newRow("О программе") << "N16" << 4;
        QTest::newRow("Настройки menu opened") << "N15" << 3;
        QTest::newRow("Автоматическая отправка") << "N35" << 6;
        QTest::newRow("Пополнить баланс") << "Image20" << 5;
        QTest::newRow("Новая рассылка") << "RzLabel15" << 0;
    }

    void commandsThatOpenSections() {
        QFETCH(QString, how);
        QFETCH(int, index);
        Window w;
        QVERIFY(w.Ready());
        w.form.OpenSection(index == 0 ? 2 : 0);
        if (how == QLatin1String("N15")) {
            QMenu* settings = w.Action("N15")->menu();
            QVERIFY(settings);
            emit settings->aboutToShow();
        } else if (how.startsWith(u'N')) {
            w.Action(how.toLatin1().constData())->trigger();
        } else {
            QTest::mouseClick(w.Label(how.toLatin1().constData()), Qt::LeftButton);
        }
        QCOMPARE(w.form.CurrentSection(), index);
    }

    void labelClickSelectsTheGroupOfThatText() {
        Window w;
        QVERIFY(w.Ready());
        auto* tree = w.form.findChild<ui::TreeView*>(QStringLiteral("RzTreeView2"));
        QVERIFY(tree);
        QSignalSpy clicks(tree, &ui::TreeView::clickAction);
        w.form.LabelClick(QStringLiteral("Техподдержка (1)"));
        QCOMPARE(clicks.count(), 1);
        QCOMPARE(tree->Selected()->Text(), QStringLiteral("Техподдержка (1)"));
        w.form.LabelClick(QStringLiteral("Нет такой группы (0)"));
        QCOMPARE(clicks.count(), 1);
        QCOMPARE(tree->Selected()->Text(), QStringLiteral("Техподдержка (1)"));
    }

    void menuCaptionsExistAndPlaceholdersAreDisabled() {
        Window w;
        QStringList captions;
        for (QAction* a : w.form.findChildren<QAction*>()) captions << a->text();
        const QStringList expected{"&Управление контактами",
                                   "Адресная книга",
                                   "Создать",
                                   "Открыть",
                                   "Сохранить",
                                   "Группы",
                                   "Контакты",
                                   "Импортировать",
                                   "Microsoft Excel (.csv)",
                                   "Drobnik 3.x",
                                   "vCard 3.0",
                                   "Экспортировать",
                                   "Microsoft Excel (.xls)",
                                   "Резервирование (BackUp)",
                                   "Сохранить в облако",
                                   "Восстановить из облака",
                                   "Выход",
                                   "Редактирование",
                                   "Отменить",
                                   "Найти",
                                   "Пакетная рассылка",
                                   "Настройки",
                                   "Очистить историю рассылок",
                                   "Очистить историю счетов",
                                   "Изменить учетные данные (логин и пароль)",
                                   "Автоматическая отправка",
                                   "Выбрать СМС-Центр (Сервис отправки)",
                                   "Vestrel",
                                   "SMS Ассистент",
                                   "Devino",
                                   "О программе",
                                   "Добавить контакт",
                                   "Изменить",
                                   "Копировать контакты в",
                                   "Переместить контакты в",
                                   "Удалить",
                                   "Импортировать контакты",
                                   "Microsoft Excel",
                                   "vCard",
                                   "Экспортировать контакты",
                                   "Добавить в черный список",
                                   "Удалить из черного списка",
                                   "Добавить адресную книгу",
                                   "Добавить группу",
                                   "Новый",
                                   "RU -> ENG",
                                   "ENG -> RU",
                                   "Общий отчет",
                                   "Отчет по контактам",
                                   "[С сервера] В форме .pdf",
                                   "[Локально] В форме Microsoft Word 2003 .doc",
                                   "[Локально] В форме .html",
                                   "Повторить отправку",
                                   "Всем",
                                   "Только выбранным",
                                   "Отправить сообщение",
                                   "Группу",
                                   "Контакт"};
        for (const QString& caption : expected)
            QVERIFY2(captions.contains(caption), qUtf8Printable(caption));
        for (const char* name : {"N7", "N9", "N19", "N20"}) {
            QAction* a = w.Action(name);
            QVERIFY2(a && !a->isEnabled(), name);
        }
        QVERIFY(w.Action("N22")->isEnabled());
        QVERIFY(!w.Action("N37")->isVisible());  // the hidden SMS-centre submenu
        for (int n : {1, 2, 3, 4, 5, 6, 7, 8}) QVERIFY(w.form.PopupMenu(n));
    }

    void exitClosesSavesAndEnds() {
        Window w;
        QVERIFY(w.Ready());
        QSignalSpy closed(&w.form, &TForm1::closed);
        w.Action("N22")->trigger();
        QCOMPARE(closed.count(), 1);
        QVERIFY(!w.form.isVisible());
        QCOMPARE(folder_->LoadBack()->Mailings[0]->Name, QStringLiteral("Поздравление"));
    }

    void hideInfoBlock() {
        Window w;
        QVERIFY(w.Ready());
        QCheckBox* box = w.form.Settings()->RzCheckBox3();
        QCOMPARE(box->text(), QStringLiteral("Скрыть информационный блок"));
        const QStringList hidden{"RzPanel31", "RzPanel18", "RzPanel71", "RzPanel20",
                                 "RzPanel39", "RzPanel51", "Bevel4",    "Bevel3",
                                 "Bevel6",    "Bevel2",    "Bevel9",    "Bevel10"};
        auto* autoSend = w.form.findChild<ui::SectionPage*>(QStringLiteral("TabSheet9"));
        QVERIFY(autoSend);
        for (int round = 0; round < 2; ++round) {
            const bool hide = round == 0;
            box->click();
            QCOMPARE(w.session.Set2, hide);
            for (const QString& name : hidden) {
                auto* widget = w.form.findChild<QWidget*>(name);
                QVERIFY2(widget, qUtf8Printable(name));
                QVERIFY2(widget->isHidden() == hide, qUtf8Printable(name));
            }
            QVERIFY(!autoSend->HeaderPanel()->isHidden());
        }
    }

    void storedInterfaceOptionsApplyAtActivation() {
        Window w;
        w.session.Set1 = true;
        w.session.Set2 = true;
        QVERIFY(w.Ready());
        QVERIFY(w.form.Settings()->RzCheckBox2()->isChecked());
        QVERIFY(w.form.findChild<QWidget*>(QStringLiteral("RzPanel18"))->isHidden());
        // With hints off a tooltip request is swallowed.
        QHelpEvent tip(QEvent::ToolTip, QPoint(1, 1), QPoint(1, 1));
        QVERIFY(QApplication::sendEvent(w.form.RzPanel37(), &tip));
        w.form.Settings()->RzCheckBox2()->click();
        QVERIFY(!w.session.Set1);
    }

    void noticesRotate_data() {
        QTest::addColumn<QString>("line");
        QTest::addColumn<QColor>("colour");
        QTest::newRow("navy") << "1=Первое" << QColor(0x00, 0x00, 0x80);
        QTest::newRow("red") << "0=Ошибка" << QColor(0xFF, 0x00, 0x00);
        QTest::newRow("orange") << "2=Внимание" << QColor(0xFF, 0x80, 0x00);
        QTest::newRow("other code keeps the colour") << "7=Прочее" << QColor(0xFF, 0x00, 0x00);
    }

    void noticesRotate() {
        QFETCH(QString, line);
        QFETCH(QColor, colour);
        Window w;
        QVERIFY(w.Ready());
        w.form.Timer(4)->stop();
        LineList& list = notices::List();
        list.Clear();
        list.Add(QStringLiteral("0=Красная"));
        list.Add(line);
        w.form.ShowNotice(0);  // red before
        w.form.Timer4Timer();  // first tick: line 1
        QVERIFY(w.form.RzPanel37()->text().isEmpty());
        QTRY_COMPARE(w.form.RzPanel37()->text(), line.mid(line.indexOf(u'=') + 1));
        QCOMPARE(w.form.RzPanel37()->palette().color(QPalette::WindowText), colour);
        w.form.Timer4Timer();  // wraps to line 0
        QTRY_COMPARE(w.form.RzPanel37()->text(), QStringLiteral("Красная"));
    }

    void firstStartWindowWritesItsMarkerWhenAsked_data() {
        QTest::addColumn<bool>("dontShowAgain");
        QTest::newRow("checked") << true;
        QTest::newRow("unchecked") << false;
    }

    void firstStartWindowWritesItsMarkerWhenAsked() {
        QFETCH(bool, dontShowAgain);
        QFile::remove(TForm4::MarkerPath());
        Window w;
        bool seen = false;
        QString title;
        QTimer probe;
        connect(&probe, &QTimer::timeout, [&] {
            auto* form = qobject_cast<TForm4*>(QApplication::activeModalWidget());
            if (!form || seen) return;
            seen = true;
            title = form->windowTitle();
            form->DontShowAgain()->setChecked(dontShowAgain);
            form->CloseButton()->click();
        });
        probe.start(100);
        QVERIFY(w.Ready());
        QTRY_VERIFY(seen);
        QCOMPARE(title, QStringLiteral(" Vestrel v.1.07.7.3 :: Первый запуск"));
        QCOMPARE(QFile::exists(TForm4::MarkerPath()), dontShowAgain);
    }

    void saverNeverOverlapsAndWaitsForTheRunningSave() {
        TSession session;
        session.InitLoading();
        SessionSaver saver(session);
        QCOMPARE(saver.SaveNow(), -1);  // nothing loaded yet: nothing written
        QVERIFY(!QFile::exists(folder_->SessionFile()));
        saver.SetLoaded(true);
        QSignalSpy finished(&saver, &SessionSaver::periodicSaveFinished);
        QVERIFY(saver.StartPeriodicSave());
        QVERIFY(!saver.StartPeriodicSave() || !saver.PeriodicSaveRunning());
        QCOMPARE(saver.SaveNow(), 0);  // waits for the periodic save, then writes
        QVERIFY(!saver.PeriodicSaveRunning());
        QTRY_COMPARE(finished.count(), 1);
        QCOMPARE(finished.at(0).at(0).toInt(), 0);
        QCOMPARE(folder_->LoadBack()->ABooks[0]->Name, QStringLiteral("Korvana"));
    }

private:
    std::unique_ptr<ProgramFolderFixture> folder_;
};

QTEST_MAIN(MainWindowTest)
#include "MainWindowTest.moc"
