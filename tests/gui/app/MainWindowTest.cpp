// The main window shell: section navigation and its highlight, the menus, the interface
// options, the notices of the information line, the first-start window and the saver.
#include <QMenuBar>
#include <QSignalSpy>
#include <QtTest>

#include "ProgramFolderFixture.h"
#include <QCheckBox>
#include <QTabWidget>
#include <QScopeGuard>
#include <QThread>
#include <QThreadPool>

#include <atomic>

#include "account/forms/BalanceBlock.h"
#include "account/forms/ReportsPage.h"
#include "account/forms/SettingsPage.h"
#include "app/Pictures.h"
#include "app/SessionSaver.h"
#include "app/TForm1.h"
#include "app/TForm4.h"
#include "contacts/forms/ContactsPage.h"
#include "messaging/forms/MailingsPage.h"
#include "model/Notices.h"
#include "model/TSession.h"
#include "model/Version.h"
#include "ui/MessageBox.h"
#include "ui/ProgressPanel.h"
#include "ui/ReportList.h"
#include "ui/SectionPage.h"
#include "ui/Tag.h"
#include "ui/TreeView.h"

namespace {

// The six section labels in section order. kIcons is the matching list of icons, so index i names
// the same section in both.
const char* const kLabels[] = {"RzLabel17", "RzLabel16", "RzLabel18",
                               "RzLabel19", "RzLabel20", "RzLabel38"};
const char* const kIcons[] = {"Image7", "Image8", "Image9", "Image10", "Image11", "Image3"};

// Compares pixel content by converting both sides to QImage.
bool SamePicture(const QLabel* label, const QPixmap& expected) {
    return label->pixmap().toImage() == expected.toImage();
}

// What the window system shows as a window's title: Qt appends the application display name,
// when one is set, to every title that does not already end with it.
QString ShownTitle(const QString& title) {
    // Example: title "A", display name "B" and application name "C" give "A — B". When the display
    // name equals the application name, or the title already ends with it, the title is returned
    // unchanged.
    const QString display = QGuiApplication::applicationDisplayName();
    if (display == QCoreApplication::applicationName() || title.endsWith(display)) return title;
    return title + QStringLiteral(" — ") + display;
}

// The pages opened with the desktop while it lives (tests set VESTREL_NO_OPEN=1, so each is
// logged as "vestrel: open <url>").
class OpenedUrls {
public:
    // Empties the shared list, then installs Handler and keeps the previous handler, which the
    // destructor puts back. While it is installed, messages are not passed on to the previous
    // handler.
    OpenedUrls() {
        List().clear();
        previous_ = qInstallMessageHandler(&Handler);
    }
    ~OpenedUrls() { qInstallMessageHandler(previous_); }
    // A function-local static, so every OpenedUrls shares one list; only the latest one's entries
    // remain after construction.
    static QStringList& List() {
        static QStringList urls;
        return urls;
    }

private:
    static void Handler(QtMsgType, const QMessageLogContext&, const QString& message) {
        const QString prefix = QStringLiteral("vestrel: open ");
        if (message.startsWith(prefix)) List() << message.mid(prefix.size());
    }
    QtMessageHandler previous_ = nullptr;
};

// A main window over a loaded session (with the built-in centres, as the loader leaves it),
// after its first activation and the balance check it starts (no service is configured: the
// check fails at once and the window is enabled again).
struct Window {
    // Declared before form, which is built from it, so the session exists first.
    TSession session;
    TForm1 form{session};
    // LoadSMSCs adds the built-in centres. SessionLoaded followed by show leads to the first
    // activation that Ready waits for.
    Window() {
        session.LoadSMSCs();
        form.SessionLoaded();
        form.show();
    }
    // Waits up to 5 s for both the first activation and the balance check it starts.
    bool Ready() {
        return QTest::qWaitFor(
            [this] { return form.FirstActivationDone() && !form.Balance()->Checking(); }, 5000);
    }
    // Both helpers look up a descendant by object name and return nullptr when none matches.
    QLabel* Label(const char* name) { return form.findChild<QLabel*>(QLatin1String(name)); }
    QAction* Action(const char* name) { return form.findChild<QAction*>(QLatin1String(name)); }
};

}  // namespace

class MainWindowTest : public QObject {
    Q_OBJECT
private slots:
    // Each test gets a fresh program folder fixture and the standard notices.
    void init() {
        folder_ = std::make_unique<ProgramFolderFixture>();
        ui::MessageBox::clearAnswers();
        ui::MessageBox::setAutoAnswer(0);
        notices::FillStandard(notices::List());
    }
    void cleanup() { folder_.reset(); }

    // After activation the first section is open, Timer10 runs every 300000 ms, and the failed
    // balance check leaves "--" and the no-connection status with the window enabled.
    void firstActivationAddsFirstRunContentAndOpensMailings() {
        Window w;
        QVERIFY(w.Ready());
        QCOMPARE(w.session.ABooks[0]->Name, QStringLiteral("Korvana"));
        QCOMPARE(w.form.CurrentSection(), 0);
        QCOMPARE(w.form.windowTitle(), QStringLiteral("Vestrel v.") + version::Text());
        QCOMPARE(ShownTitle(w.form.windowTitle()), w.form.windowTitle());
        QVERIFY(w.form.Timer10()->isActive());
        QCOMPARE(w.form.Timer10()->interval(), 300000);
        // The balance refresh of the activation made the first centre active.
        QCOMPARE(w.session.ActiveSMSC, w.session.SMSCs.front().get());
        QVERIFY(w.form.RzLabel45()->text().contains(QStringLiteral("Vestrel")));
        QCOMPARE(w.Label("RzPanel36")->text(), QStringLiteral("--"));
        QCOMPARE(w.Label("RzFieldStatus1")->text(), QStringLiteral("Соединения нет"));
        QVERIFY(w.form.isEnabled());
    }

    // A login that starts like a web page is cleared at activation, and the password is cleared
    // with it.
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
        // One row per section, named by its label.
        for (int i = 0; i < 6; ++i) QTest::newRow(kLabels[i]) << i;
    }

    void navigation() {
        QFETCH(int, index);
        Window w;
        QVERIFY(w.Ready());
        QLabel* label = w.Label(kLabels[index]);
        QVERIFY(label);
        // Each pass checks that the highlight Image4 sits 5 pixels above the label's
        // position-table value. Icon i shows picture 2*i when its section is chosen and 2*i+1
        // otherwise; with index 2, icon 2 shows picture 4 and icon 3 shows picture 7.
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

    // "how" is an action name starting with "N" or a clickable label's name; "index" is the
    // section it must open. For N15 it is the submenu's aboutToShow that opens the section, not a
    // trigger.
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
        // Starts from another section, 2 when the target is 0 and 0 otherwise, so reaching the
        // target shows that the command moved there.
        w.form.OpenSection(index == 0 ? 2 : 0);
        if (how == QLatin1String("N15")) {
            QMenu* settings = w.Action("N15")->menu();
            QVERIFY(settings);
            emit settings->aboutToShow();
        } else if (how.startsWith(u'N')) {
            w.Action(how.toLatin1().constData())->trigger();
        } else {
            if (how == QLatin1String("RzLabel15")) {
                // It also starts a new mailing: the name dialog is cancelled.
                QTimer::singleShot(0, [] {
                    if (QWidget* dialog = QApplication::activeModalWidget()) dialog->close();
                });
            }
            QTest::mouseClick(w.Label(how.toLatin1().constData()), Qt::LeftButton);
        }
        QCOMPARE(w.form.CurrentSection(), index);
    }

    // One click on a clickable label or image runs its action once.
    void oneClickOneAction() {
        Window w;
        QVERIFY(w.Ready());
        // Created after Ready, so only the opens caused by the clicks below are recorded.
        OpenedUrls opened;
        QTest::mouseClick(w.Label("Image1"), Qt::LeftButton);
        QCOMPARE(opened.List(), QStringList{QStringLiteral("https://www.vestrel.example")});
        QTest::mouseClick(w.Label("RzLabel45"), Qt::LeftButton);
        QCOMPARE(opened.List().size(), 2);
        QCOMPARE(opened.List().at(1), w.session.ActiveSMSC->Site);
        w.form.OpenSection(ui::kSupport);
        QTest::mouseClick(w.Label("Image25"), Qt::LeftButton);
        QCOMPARE(opened.List().size(), 3);

        w.form.OpenSection(ui::kMailings);
        // Image20 must change the page exactly once and land on kInvoices.
        QSignalSpy pageChanges(w.form.RzPageControl1(), &QTabWidget::currentChanged);
        QTest::mouseClick(w.Label("Image20"), Qt::LeftButton);
        QCOMPARE(pageChanges.count(), 1);
        QCOMPARE(w.form.CurrentSection(), int(ui::kInvoices));
    }

    // Each popup menu, watch timer and main-menu command belongs to the page of its section.
    void menusTimersAndCommandsLiveOnTheirPages_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("owner");
        // Pairs of an object name and the object name its parent must have.
        const char* const rows[][2] = {
            {"PopupMenu1", "TabSheet2"}, {"PopupMenu2", "TabSheet2"}, {"PopupMenu5", "TabSheet2"},
            {"PopupMenu3", "TabSheet1"}, {"PopupMenu4", "TabSheet1"}, {"PopupMenu6", "TabSheet3"},
            {"PopupMenu8", "TabSheet3"}, {"PopupMenu7", "TabSheet7"}, {"Timer1", "TabSheet6"},
            {"Timer2", "TabSheet6"},     {"Timer3", "TabSheet1"},     {"Timer5", "TabSheet7"},
            {"Timer6", "TabSheet7"},     {"Timer7", "TabSheet3"},     {"Timer9", "TabSheet3"},
            {"Timer8", "RzPanel5"},      {"Timer4", "Form1"},         {"Timer10", "Form1"},
            {"N6", "TabSheet2"},         {"N13", "TabSheet2"},        {"N30", "TabSheet2"},
            {"N46", "TabSheet1"},        {"N26", "TabSheet3"},        {"N27", "TabSheet7"},
            {"N28", "TabSheet6"},        {"N38", "TabSheet6"},        {"N35", "TabSheet9"}};
        for (const auto& row : rows) QTest::newRow(row[0]) << row[0] << row[1];
    }

    void menusTimersAndCommandsLiveOnTheirPages() {
        QFETCH(QString, name);
        QFETCH(QString, owner);
        Window w;
        // Searched recursively by name; exactly one object may carry each name.
        const QList<QObject*> found = w.form.findChildren<QObject*>(name);
        QCOMPARE(found.size(), 1);
        QCOMPARE(found[0]->parent()->objectName(), owner);
        // A page timer must start idle with a 100 ms interval. Form1's timers are left out: the
        // tests above show Timer4 and Timer10 running with 20000 and 300000 ms.
        if (auto* timer = qobject_cast<QTimer*>(found[0]); timer && owner != "Form1") {
            QCOMPARE(timer->interval(), 100);
            QVERIFY(!timer->isActive());
        }
        // An action that was placed in a menu has associated objects; an empty list means it was
        // never placed.
        if (auto* action = qobject_cast<QAction*>(found[0]))
            QVERIFY2(!action->associatedObjects().isEmpty(), "placed in the main menu");
    }

    // Pages follow the shell's events instead of being filled by the window.
    void pagesFollowTheEvents() {
        Window w;
        QVERIFY(w.Ready());
        // After templatesChanged the popup lists the templates in order and then "Новый". The
        // added template's Tag is 1, its position in Templates, and the settings list grows to two
        // rows.
        auto* mailings = w.form.findChild<MailingsPage*>();
        auto* contacts = w.form.findChild<ContactsPage*>();
        QVERIFY(mailings && contacts);
        QCOMPARE(mailings->RzTreeView3()->Item(1)->Text(), QStringLiteral("Поздравление (1)"));

        w.session.Templates.push_back(std::make_unique<TTemplate>());
        w.session.Templates.back()->Name = QStringLiteral("Акция");
        emit w.form.Events().templatesChanged();
        QStringList items;
        for (QAction* a : mailings->PopupMenu3()->actions()) items << a->text();
        QCOMPARE(items, QStringList({"С днем рождения!", "Акция", "Новый"}));
        QCOMPARE(ui::Tag(mailings->PopupMenu3()->actions().at(1)), 1);
        QCOMPARE(w.form.Settings()->RzListView13()->count(), 2);

        // A new signature reaches the settings list only through signaturesChanged.
        w.session.Signs.Add(QStringLiteral("SHOP"));
        emit w.form.Events().signaturesChanged();
        QCOMPARE(w.form.Settings()->RzListView2()->item(0)->text(), QStringLiteral("SHOP"));

        w.session.ABooks.push_back(std::make_unique<TABook>());
        w.session.ABooks.back()->Name = QStringLiteral("Клиенты");
        emit w.form.Events().contactsChanged();
        QCOMPARE(contacts->RzTreeView2()->Item(0)->Text(), QStringLiteral("Адресные книги (2)"));

        // Setting Set2 directly and emitting interfaceOptionsChanged has the same effect as
        // clicking the box in hideInfoBlock.
        w.session.Set2 = true;
        emit w.form.Events().interfaceOptionsChanged();
        QVERIFY(w.form.Settings()->RzCheckBox3()->isChecked());
        QVERIFY(w.form.findChild<QWidget*>(QStringLiteral("RzPanel31"))->isHidden());
    }

    // A text that matches a group selects it and emits clickAction once. An unknown text emits
    // nothing and leaves the selection as it was.
    void labelClickSelectsTheGroupOfThatText() {
        Window w;
        QVERIFY(w.Ready());
        auto* contacts = w.form.findChild<ContactsPage*>();
        ui::TreeView* tree = contacts->RzTreeView2();
        QSignalSpy clicks(tree, &ui::TreeView::clickAction);
        contacts->LabelClick(QStringLiteral("Техподдержка (1)"));
        QCOMPARE(clicks.count(), 1);
        QCOMPARE(tree->Selected()->Text(), QStringLiteral("Техподдержка (1)"));
        contacts->LabelClick(QStringLiteral("Нет такой группы (0)"));
        QCOMPARE(clicks.count(), 1);
        QCOMPARE(tree->Selected()->Text(), QStringLiteral("Техподдержка (1)"));
    }

    void menuCaptionsExistAndPlaceholdersAreDisabled() {
        Window w;
        QStringList captions;
        // Only presence is checked, so captions may come in any order and extra actions are
        // allowed.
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
        QVERIFY(w.Action("N37")->isVisible());  // the choice of the SMS centre
        // The four centre-choice actions must all be checkable.
        for (const char* name : {"N38", "N49", "N50", "N51"})
            QVERIFY2(w.Action(name) && w.Action(name)->isCheckable(), name);
        for (int n : {1, 2, 3, 4, 5, 6, 7, 8})
            QVERIFY(w.form.findChild<QMenu*>(QStringLiteral("PopupMenu") + QString::number(n)));
    }

    // A gateway centre chosen from the menu: the vendor-only section, top-up and commands
    // go; the vendor brings them back.
    void choosingAGatewayHidesTheVendorsCommands() {
        Window w;
        QVERIFY(w.Ready());
        // Choosing the centre with ID 5 hides the three labels at once. Each of the four commands
        // must be hidden or disabled, yet only three are required to be visible again after the
        // vendor is chosen.
        w.Action("N51")->trigger();  // the window adapts at once, before the balance
        QCOMPARE(w.session.ActiveSMSC->ID, 5);
        QVERIFY(w.Action("N51")->isChecked());
        QVERIFY(w.form.RzLabel45()->text().contains(QStringLiteral("SMSC")));
        for (const char* name : {"RzLabel38", "Image3", "Image20"})
            QVERIFY2(w.Label(name)->isHidden(), name);
        for (const char* name : {"N17", "N27", "N35", "N28"})
            QVERIFY2(!w.Action(name)->isVisible() || !w.Action(name)->isEnabled(), name);
        w.Action("N38")->trigger();
        QVERIFY(w.Action("N38")->isChecked());
        for (const char* name : {"RzLabel38", "Image3", "Image20"})
            QVERIFY2(!w.Label(name)->isHidden(), name);
        for (const char* name : {"N17", "N27", "N35"}) QVERIFY2(w.Action(name)->isVisible(), name);
    }

    // Another centre chosen: the mailing editor's conditions, the scheduled report page, the
    // server download and the credits counter follow the centre; what was shown for the
    // previous one (report rows, counters, balance) is emptied until it is asked again.
    void choosingACentreAdaptsSendingAndReports() {
        Window w;
        QVERIFY(w.Ready());
        auto* reports = w.form.findChild<ReportsPage*>();
        auto* conditions = w.form.findChild<QCheckBox*>(QStringLiteral("RzCheckBox5"));
        QVERIFY(reports && conditions);
        QTabWidget* tabs = reports->RzPageControl2();
        // One record dated now with one contact, so the report for the current period shows
        // exactly one row before the centre changes.
        auto* record = new TSMessage;
        record->Date = datetime::Now();
        record->Contacts.Add(QStringLiteral("79001112233=1"));
        w.session.SMessages.emplace_back(record);
        const messaging::MessagePeriod period = reports->Period();
        reports->ShowReports(period.first, period.last);
        QCOMPARE(reports->RzListView5()->Items().Count(), 1);
        // Unchecked here, so that the vendor being chosen again has to check it.
        reports->RzCheckBox4()->setChecked(false);
        // The vendor's pair held by the session alone (the demo account, an older session).
        w.session.Login = w.session.Pswd = QStringLiteral("demo");
        // A balance that was shown, then a check of the next centre that takes its time.
        account::BalanceOutcome shown;
        shown.flag = account::kCheckDone;
        shown.accountAsked = true;
        shown.account.outcome = account::kCheckDone;
        shown.account.Balance = QStringLiteral("1000");
        // The stub returns a finished vendor outcome with balance "1000" at once; the panel shows
        // it as "1000 СМС".
        w.form.Balance()->SetCheck([shown](const account::BalanceJob&) { return shown; });
        w.form.RefreshBalance();
        QVERIFY(QTest::qWaitFor([&] { return !w.form.Balance()->Checking(); }, 5000));
        QCOMPARE(w.Label("RzPanel36")->text(), QStringLiteral("1000 СМС"));
        // Released at the end, also when a check below fails and returns early.
        auto release = std::make_shared<std::atomic<bool>>(false);
        const auto releaseOnExit = qScopeGuard([release] { *release = true; });
        account::BalanceOutcome gateway;
        gateway.flag = account::kCheckDone;
        gateway.gatewayAsked = true;
        gateway.gatewayBalance.outcome = account::kCheckDone;
        gateway.gatewayBalance.balance = QStringLiteral("250,00");
        // The worker spins in 5 ms steps until released, keeping Checking() true while the test
        // inspects the emptied state.
        w.form.Balance()->SetCheck([release, gateway](const account::BalanceJob&) {
            while (!*release) QThread::msleep(5);
            return gateway;
        });

        w.Action("N51")->trigger();
        QCOMPARE(w.form.RzLabel45()->text(),
                 QStringLiteral(" Сервис отправки:\nSMSC\nwww.smsc.ru"));
        QVERIFY(conditions->isHidden());
        QVERIFY(w.form.findChild<QLabel*>(QStringLiteral("RzPanel17"))->isHidden());
        QVERIFY(!tabs->isTabVisible(ReportsPage::kScheduledTab));
        QVERIFY(tabs->isTabVisible(ReportsPage::kEmailTab));  // letters go by no centre
        QCOMPARE(tabs->currentIndex(), int(ReportsPage::kSentTab));
        QVERIFY(!reports->RzCheckBox4()->isChecked());
        QVERIFY(!reports->RzCheckBox4()->isEnabled());
        QCOMPARE(reports->RzListView5()->Items().Count(), 0);
        QCOMPARE(reports->Counter(5)->text(), QStringLiteral("0"));
        QCOMPARE(reports->Counter(6)->text(), QStringLiteral("0 (0%)"));
        QVERIFY(reports->Counter(1)->isHidden());  // "Потрачено СМС кредитов :"
        QVERIFY(reports->Counter(9)->isHidden());
        // While the gateway check is held, the panel shows "--" and the session balance is "0",
        // not the vendor's "1000".
        QVERIFY(w.form.Balance()->Checking());
        QCOMPARE(w.Label("RzPanel36")->text(), QStringLiteral("--"));
        QCOMPARE(w.session.Balance, QStringLiteral("0"));  // not the vendor's 1000 any more
        *release = true;
        QVERIFY(QTest::qWaitFor([&] { return !w.form.Balance()->Checking(); }, 5000));
        QCOMPARE(w.Label("RzPanel36")->text(), QStringLiteral("250,00 Руб."));

        // Back to the instant vendor stub before the vendor is chosen, so the wait below ends
        // quickly.
        w.form.Balance()->SetCheck([shown](const account::BalanceJob&) { return shown; });
        w.Action("N38")->trigger();
        QVERIFY(QTest::qWaitFor([&] { return !w.form.Balance()->Checking(); }, 5000));
        QCOMPARE(w.form.RzLabel45()->text().section(u'\n', 0, 1),
                 QStringLiteral(" Сервис отправки:\nVestrel"));
        QVERIFY(!conditions->isHidden());
        QVERIFY(tabs->isTabVisible(ReportsPage::kScheduledTab));
        QVERIFY(tabs->isTabVisible(ReportsPage::kEmailTab));  // letters go by no centre
        QVERIFY(reports->RzCheckBox4()->isChecked());
        QVERIFY(reports->RzCheckBox4()->isEnabled());
        QVERIFY(!reports->Counter(1)->isHidden());
        QCOMPARE(w.session.Login, QStringLiteral("demo"));  // the vendor's pair came back
    }

    // The window closes while a balance check still shows its progress panel: the panel goes
    // with the header while the window is whole, and the worker left behind ends unseen.
    void closingDuringABalanceCheck() {
        // On the heap so the window can be destroyed while the check is still running.
        auto w = std::make_unique<Window>();
        QVERIFY(w->Ready());
        auto release = std::make_shared<std::atomic<bool>>(false);
        const auto releaseOnExit = qScopeGuard([release] { *release = true; });
        w->form.Balance()->SetCheck([release](const account::BalanceJob&) {
            while (!*release) QThread::msleep(5);
            return account::BalanceOutcome{};
        });
        // Starts a check whose worker is held, so the progress panel exists when the window goes.
        w->form.Balance()->Image19Click();
        QVERIFY(w->form.Balance()->Checking());
        QVERIFY(w->form.findChild<ui::ProgressPanel*>());
        w.reset();
        *release = true;
        QThreadPool::globalInstance()->waitForDone();
    }

    void exitClosesSavesAndEnds() {
        Window w;
        QVERIFY(w.Ready());
        QSignalSpy closed(&w.form, &TForm1::closed);
        // N22 closes the window, emits closed exactly once and saves, so the written file holds
        // the mailing.
        w.Action("N22")->trigger();
        QCOMPARE(closed.count(), 1);
        QVERIFY(!w.form.isVisible());
        QCOMPARE(folder_->LoadBack()->Mailings[0]->Name, QStringLiteral("Поздравление"));
    }

    void hideInfoBlock() {
        Window w;
        QVERIFY(w.Ready());
        QCheckBox* box = w.form.Settings()->RzCheckBox3();
        QCOMPARE(box->text(), QStringLiteral(" Скрыть информационный блок"));
        QCOMPARE(w.form.Settings()->RzCheckBox2()->text(),
                 QStringLiteral(" Отключить всплывающие подсказки"));
        // The twelve widgets that Set2 hides. Round 0 hides them and round 1 shows them again,
        // while TabSheet9's header panel stays visible in both rounds.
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
        // Set before Ready, so the options are applied by the first activation itself.
        w.session.Set1 = true;
        w.session.Set2 = true;
        QVERIFY(w.Ready());
        QVERIFY(w.form.Settings()->RzCheckBox2()->isChecked());
        QVERIFY(w.form.findChild<QWidget*>(QStringLiteral("RzPanel18"))->isHidden());
        // With hints off a tooltip request is swallowed.
        QHelpEvent tip(QEvent::ToolTip, QPoint(1, 1), QPoint(1, 1));
        // With hints off, the tooltip event is consumed, so sendEvent returns true.
        QVERIFY(QApplication::sendEvent(w.form.RzPanel37(), &tip));
        w.form.Settings()->RzCheckBox2()->click();
        QVERIFY(!w.session.Set1);
    }

    void noticesRotate_data() {
        QTest::addColumn<QString>("line");
        QTest::addColumn<QColor>("colour");
        // A notice is "code=text": code 1 gives navy, 0 red and 2 orange. An unknown code keeps
        // the previous colour, which is red from ShowNotice(0).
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
        // Stopped, so only the ticks called below move the line.
        w.form.Timer4()->stop();
        LineList& list = notices::List();
        list.Clear();
        list.Add(QStringLiteral("0=Красная"));
        list.Add(line);
        w.form.ShowNotice(0);  // red before
        w.form.Timer4Timer();  // first tick: line 1
        // Right after the tick the panel is empty and the text appears later, so QTRY waits for
        // the text after "=", e.g. "Внимание" for "2=Внимание".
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
        // With the marker removed, the first-start window must appear during activation.
        QFile::remove(TForm4::MarkerPath());
        Window w;
        bool seen = false;
        QString title;
        QTimer probe;
        // Polls every 100 ms and handles the first TForm4 only once (guarded by seen), setting the
        // box and closing the window.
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
        QCOMPARE(title, QStringLiteral(" Vestrel v.") + version::Text() +
                            QStringLiteral(" :: Первый запуск"));
        QCOMPARE(ShownTitle(title), title);  // no " — Vestrel v..." after it
        // The marker file exists afterwards only when the box was checked.
        QCOMPARE(QFile::exists(TForm4::MarkerPath()), dontShowAgain);
    }

    void saverNeverOverlapsAndWaitsForTheRunningSave() {
        TSession session;
        // Before SetLoaded(true), SaveNow returns -1 and writes nothing.
        session.InitLoading();
        SessionSaver saver(session);
        QCOMPARE(saver.SaveNow(), -1);  // nothing loaded yet: nothing written
        QVERIFY(!QFile::exists(folder_->SessionFile()));
        saver.SetLoaded(true);
        QSignalSpy finished(&saver, &SessionSaver::periodicSaveFinished);
        QVERIFY(saver.StartPeriodicSave());
        // A second start may be refused, or the first save may already have ended; either way two
        // saves never run together.
        QVERIFY(!saver.StartPeriodicSave() || !saver.PeriodicSaveRunning());
        // SaveNow waits for the running periodic save, then writes and returns 0. The periodic
        // save still reports its result 0 once through the signal.
        QCOMPARE(saver.SaveNow(), 0);  // waits for the periodic save, then writes
        QVERIFY(!saver.PeriodicSaveRunning());
        QTRY_COMPARE(finished.count(), 1);
        QCOMPARE(finished.at(0).at(0).toInt(), 0);
        QCOMPARE(folder_->LoadBack()->ABooks[0]->Name, QStringLiteral("Korvana"));
    }

private:
    // Held by unique_ptr so init builds it and cleanup ends it for each test.
    std::unique_ptr<ProgramFolderFixture> folder_;
};

QTEST_MAIN(MainWindowTest)
#include "MainWindowTest.moc"
