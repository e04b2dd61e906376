// What a screen reader (and the end-to-end tests) can tell about the program's windows: every
// window's accessible name is its caption, every control a user can reach has a name, and the
// lists and trees expose their rows and cells.
//
// The rule of the walk. An object of the accessibility tree must have a non-empty name when
//   - it is a widget that is shown (not hidden, not on a hidden page), and
//   - a user can reach it: it takes keyboard focus (Tab or click), or it acts on a click
//     (labels and pictures that act as buttons: ui::OnClick, or the pointing-hand cursor), or
//     it carries a hint (a tool tip: the program means it to be noticed).
// Disabled controls count: screen readers read them too. Everything else is layout (frames,
// panels, scroll-area viewports) or decoration (a picture nobody can click), and is passed
// over; so are page controls, whose tab bars are the controls (named by the current tab).
// Item views are checked as wholes: their rows and cells are not widgets.
#include <QAbstractItemView>
#include <QAccessible>
#include <QLineEdit>
#include <QMenuBar>
#include <QScopeGuard>
#include <QSet>
#include <QSignalSpy>
#include <QTabWidget>
#include <QToolButton>
#include <QtTest>

#include "account/forms/SettingsPage.h"
#include "app/TForm1.h"
#include "app/TForm3.h"
#include "app/TForm4.h"
#include "model/Notices.h"
#include "model/TSession.h"
#include "tests/gui/app/ProgramFolderFixture.h"
#include "ui/CheckTree.h"
#include "ui/Clickable.h"
#include "ui/ClickableAccessible.h"
#include "ui/Hint.h"
#include "ui/MessageBox.h"
#include "ui/ReportList.h"
#include "ui/TMsgBoxForm.h"
#include "ui/TreeView.h"

namespace {

QString Name(QAccessibleInterface* iface) { return iface->text(QAccessible::Name).trimmed(); }

bool Reachable(const QWidget* w) {
    if (qobject_cast<const QTabWidget*>(w)) return false;
    return (w->focusPolicy() & Qt::TabFocus) || (w->focusPolicy() & Qt::ClickFocus) ||
           ui::IsClickable(w) || w->cursor().shape() == Qt::PointingHandCursor ||
           !w->toolTip().isEmpty();
}

QString Describe(const QWidget* w) {
    QString path = w->objectName().isEmpty()
                       ? QStringLiteral("(no objectName) ") + w->metaObject()->className()
                       : w->objectName();
    for (const QWidget* p = w->parentWidget(); p; p = p->parentWidget()) {
        if (!p->objectName().isEmpty() && !p->objectName().startsWith(QLatin1String("qt_")))
            return path + QStringLiteral(" in ") + p->objectName();
    }
    return path;
}

// Walks the shown part of the tree under `root` and adds every reachable widget without a name.
void CollectNameless(QAccessibleInterface* root, QSet<QString>& nameless) {
    if (!root || root->state().invisible) return;
    QWidget* widget = qobject_cast<QWidget*>(root->object());
    if (widget && Reachable(widget) && Name(root).isEmpty()) nameless.insert(Describe(widget));
    if (qobject_cast<QAbstractItemView*>(widget)) return;  // rows and cells: see below
    for (int i = 0; i < root->childCount(); ++i) CollectNameless(root->child(i), nameless);
}

QStringList Sorted(const QSet<QString>& set) {
    QStringList list(set.begin(), set.end());
    list.sort();
    return list;
}

// Every command of a menu (and its submenus) has a caption.
void CollectNamelessActions(const QList<QAction*>& actions, QSet<QString>& nameless) {
    for (QAction* action : actions) {
        if (action->isSeparator()) continue;
        if (action->text().trimmed().isEmpty())
            nameless.insert(action->objectName().isEmpty() ? QStringLiteral("(menu command)")
                                                           : action->objectName());
        if (action->menu()) CollectNamelessActions(action->menu()->actions(), nameless);
    }
}

QAccessibleInterface* Of(QObject* o) { return QAccessible::queryAccessibleInterface(o); }

}  // namespace

class AccessibleNamesTest : public QObject {
    Q_OBJECT
private slots:
    void init() {
        folder_ = std::make_unique<ProgramFolderFixture>();
        ui::MessageBox::clearAnswers();
        ui::MessageBox::setAutoAnswer(0);
        notices::FillStandard(notices::List());
    }
    void cleanup() { folder_.reset(); }

    void everySectionOfTheMainWindowNamesItsControls() {
        TSession session;
        TForm1 form(session);
        form.SessionLoaded();
        form.show();
        QVERIFY(QTest::qWaitFor([&] { return form.FirstActivationDone(); }, 5000));
        QCOMPARE(Name(Of(&form)), form.windowTitle());

        QSet<QString> nameless;
        for (int section = 0; section < form.RzPageControl1()->count(); ++section) {
            form.OpenSection(section);
            QCOMPARE(form.CurrentSection(), section);
            CollectNameless(Of(&form), nameless);
        }
        // The inner pages of the settings section.
        form.OpenSection(3);
        QTabWidget* inner = form.Settings()->RzPageControl5();
        for (int page = 0; page < inner->count(); ++page) {
            if (!inner->isTabVisible(page)) continue;
            inner->setCurrentIndex(page);
            CollectNameless(Of(&form), nameless);
        }
        CollectNamelessActions(form.menuBar()->actions(), nameless);
        QVERIFY2(nameless.isEmpty(), qPrintable(QStringLiteral("controls without an accessible "
                                                               "name: ") +
                                                Sorted(nameless).join(QStringLiteral(", "))));
    }

    void everyOtherWindowNamesItselfAndItsControls() {
        QSet<QString> nameless;

        TForm3 loader;
        loader.show();
        loader.RzPanel7()->show();  // the start-password row
        QVERIFY(QTest::qWaitForWindowExposed(&loader));
        QCOMPARE(Name(Of(&loader)), loader.windowTitle());
        CollectNameless(Of(&loader), nameless);
        loader.EndProgram(0);

        TForm4 welcome;
        welcome.show();
        QVERIFY(QTest::qWaitForWindowExposed(&welcome));
        QVERIFY(!Name(Of(&welcome)).isEmpty());
        QCOMPARE(Name(Of(&welcome)), welcome.windowTitle().trimmed());
        CollectNameless(Of(&welcome), nameless);
        welcome.close();

        ui::MessageBox::setNextAnswer(0);
        ui::MessageBox::Show(nullptr, QStringLiteral("0=Удалить рассылку?"), 1, 1);
        TMsgBoxForm* box = ui::MessageBox::Form();
        box->show();
        QVERIFY(QTest::qWaitForWindowExposed(box));
        QVERIFY(!Name(Of(box)).isEmpty());
        QCOMPARE(Name(Of(box)), box->windowTitle());
        QCOMPARE(Name(Of(box->RzButton1)), QStringLiteral("Да"));
        CollectNameless(Of(box), nameless);
        box->hide();

        QVERIFY2(nameless.isEmpty(), qPrintable(QStringLiteral("controls without an accessible "
                                                               "name: ") +
                                                Sorted(nameless).join(QStringLiteral(", "))));
    }

    // The rule itself: a field, a clickable picture and a hinted frame without names are
    // reported; a decorative picture, a plain frame and anything hidden are not.
    void walkReportsWhatAUserCanReach() {
        QWidget window;
        window.setWindowTitle(QStringLiteral("Окно"));
        auto* layout = new QVBoxLayout(&window);
        auto add = [&](QWidget* w, const char* name) {
            w->setObjectName(QLatin1String(name));
            layout->addWidget(w);
            return w;
        };
        add(new QLineEdit, "field");
        auto* clickable = static_cast<QLabel*>(add(new QLabel, "clickable"));
        clickable->setPixmap(QPixmap(16, 16));
        ui::OnClick(clickable, [] {});
        add(new QFrame, "hinted")->setToolTip(QStringLiteral("Ваш баланс"));
        static_cast<QLabel*>(add(new QLabel, "decoration"))->setPixmap(QPixmap(16, 16));
        add(new QFrame, "frame");
        add(new QLineEdit, "hidden")->hide();
        auto* labelled = add(new QLineEdit, "labelled");
        auto* caption = new QLabel(QStringLiteral("Телефон:"), &window);
        caption->setBuddy(labelled);
        layout->addWidget(caption);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));

        QSet<QString> nameless;
        CollectNameless(Of(&window), nameless);
        QCOMPARE(Sorted(nameless),
                 (QStringList{QStringLiteral("clickable"), QStringLiteral("field"),
                              QStringLiteral("hinted")}));
    }

    // A screen reader reads a report list row by row and cell by cell, and a tree node by node.
    void listsAndTreesExposeRowsAndCells() {
        ui::ReportList list;
        list.AddColumn(QStringLiteral("Телефон"));
        list.AddColumn(QStringLiteral("Имя"));
        list.Items().Add(QStringLiteral("79001234567"), {QStringLiteral("Иван")});
        list.Items().Add(QStringLiteral("79007654321"), {QStringLiteral("Мария")});
        list.setAccessibleName(QStringLiteral("Контакты"));
        list.show();
        QVERIFY(QTest::qWaitForWindowExposed(&list));
        QAccessibleInterface* iface = Of(&list);
        QCOMPARE(Name(iface), QStringLiteral("Контакты"));
        QAccessibleTableInterface* table = iface->tableInterface();
        QVERIFY(table);
        QCOMPARE(table->rowCount(), 2);
        QCOMPARE(table->columnCount(), 2);
        QCOMPARE(Name(table->cellAt(1, 0)), QStringLiteral("79007654321"));
        QCOMPARE(Name(table->cellAt(1, 1)), QStringLiteral("Мария"));
        QAccessibleTableCellInterface* cell = table->cellAt(1, 1)->tableCellInterface();
        QVERIFY(cell);
        const QList<QAccessibleInterface*> headers = cell->columnHeaderCells();
        // Qt makes header cells for the caller and keeps no record of them: ours to delete,
        // through the accessibility cache (their destructor is not public).
        const auto freeHeaders = qScopeGuard([&headers] {
            for (QAccessibleInterface* h : headers)
                QAccessible::deleteAccessibleInterface(QAccessible::uniqueId(h));
        });
        QCOMPARE(headers.size(), 1);
        QCOMPARE(Name(headers.first()), QStringLiteral("Имя"));

        ui::TreeView tree;
        ui::TreeNode* root = tree.AddChild(nullptr, QStringLiteral("Адресные книги (1)"));
        tree.AddChild(root, QStringLiteral("Korvana (1)"));
        tree.FullExpand();
        tree.show();
        QVERIFY(QTest::qWaitForWindowExposed(&tree));
        QAccessibleTableInterface* nodes = Of(&tree)->tableInterface();
        QVERIFY(nodes);
        QCOMPARE(nodes->rowCount(), 2);
        QCOMPARE(Name(nodes->cellAt(1, 0)), QStringLiteral("Korvana (1)"));
    }

    // A screen reader's "Toggle" on a check box of a tree node or a list row turns the mark as
    // Space does, with the same signals (the window's work follows them); the selection stays.
    void checkCellsToggleTheirMarkAsSpaceDoes() {
        const QString toggle = QAccessibleActionInterface::toggleAction();
        ui::CheckTree tree;
        ui::TreeNode* root = tree.AddChild(nullptr, QStringLiteral("Адресные книги (1)"));
        ui::TreeNode* book = tree.AddChild(root, QStringLiteral("Клиенты (2)"));
        tree.FullExpand();
        tree.show();
        QVERIFY(QTest::qWaitForWindowExposed(&tree));
        QSignalSpy nodeChanges(&tree, &ui::CheckTree::stateChange);
        QAccessibleInterface* node = Of(&tree)->tableInterface()->cellAt(1, 0);
        QCOMPARE(Name(node), QStringLiteral("Клиенты (2)"));
        QAccessibleActionInterface* actions = node->actionInterface();
        QVERIFY(actions);
        QVERIFY(actions->actionNames().contains(toggle));
        actions->doAction(toggle);
        QCOMPARE(book->State(), Qt::Checked);
        QCOMPARE(root->State(), Qt::Checked);  // the parent follows, as after Space
        QCOMPARE(nodeChanges.count(), 1);
        QVERIFY(node->state().checked);
        QVERIFY(tree.selectedItems().isEmpty());
        tree.setFocus();
        tree.setCurrentItem(book);
        QTest::keyClick(&tree, Qt::Key_Space);
        QCOMPARE(book->State(), Qt::Unchecked);
        actions->doAction(toggle);
        QCOMPARE(book->State(), Qt::Checked);
        QCOMPARE(nodeChanges.count(), 3);

        ui::ReportList list;
        list.AddColumn(QStringLiteral("Телефон"));
        list.AddColumn(QStringLiteral("Имя"));
        list.SetCheckBoxes(true);
        list.Items().Add(QStringLiteral("79001234567"), {QStringLiteral("Иван")});
        list.Items().Add(QStringLiteral("79007654321"), {QStringLiteral("Мария")});
        list.show();
        QVERIFY(QTest::qWaitForWindowExposed(&list));
        QSignalSpy rowChanges(&list, &ui::ReportList::checkStateChange);
        QAccessibleInterface* row = Of(&list)->tableInterface()->cellAt(1, 0);
        QCOMPARE(Name(row), QStringLiteral("79007654321"));
        row->actionInterface()->doAction(toggle);
        QVERIFY(list.Items()[1].Checked());
        QVERIFY(!list.Items()[0].Checked());
        QCOMPARE(rowChanges.count(), 1);
        QCOMPARE(rowChanges.at(0).at(0).toInt(), 1);
        QCOMPARE(list.SelCount(), 0);
        row->actionInterface()->doAction(toggle);
        QVERIFY(!list.Items()[1].Checked());
        // Rows added later get the same cells.
        list.Items().Add(QStringLiteral("79000000000"), {QStringLiteral("Пётр")});
        QTRY_VERIFY(Of(&list)->tableInterface()->rowCount() == 3);  // once the view laid it out
        Of(&list)->tableInterface()->cellAt(2, 0)->actionInterface()->doAction(toggle);
        QVERIFY(list.Items()[2].Checked());
    }

    // A picture or label that acts on a click is a button with the press action; an icon-only
    // one is named by its hint.
    void clickableLabelsAreButtons() {
        QWidget window;
        auto* picture = new QLabel(&window);
        picture->setPixmap(QPixmap(24, 24));
        picture->setToolTip(QStringLiteral("Обновить баланс"));
        QCOMPARE(Of(picture)->role(), QAccessible::Graphic);  // asked for before the hook-up
        auto* caption = new QLabel(QStringLiteral("Счета"), &window);
        caption->move(0, 40);
        int pictureClicks = 0;
        int captionClicks = 0;
        ui::OnClick(picture, [&] { ++pictureClicks; });
        ui::OnClick(caption, [&] { ++captionClicks; });
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));

        QAccessibleInterface* iface = Of(picture);
        QCOMPARE(iface->role(), QAccessible::Button);
        QCOMPARE(Name(iface), QStringLiteral("Обновить баланс"));
        QCOMPARE(Name(Of(caption)), QStringLiteral("Счета"));
        QAccessibleActionInterface* actions = iface->actionInterface();
        QVERIFY(actions);
        QVERIFY(actions->actionNames().contains(QAccessibleActionInterface::pressAction()));
        actions->doAction(QAccessibleActionInterface::pressAction());
        QCOMPARE(pictureClicks, 1);
        QCOMPARE(captionClicks, 0);

        picture->setEnabled(false);
        actions->doAction(QAccessibleActionInterface::pressAction());
        QCOMPARE(pictureClicks, 1);
    }

    // An icon-only button is read by its hint, also after the hint changes; a button with a
    // caption keeps the caption as its name.
    void hintNamesControlsWithoutCaption() {
        QToolButton filter;
        filter.setIcon(QIcon(QPixmap(16, 16)));
        ui::SetHint(&filter, QStringLiteral("Отфильтровать (наложить фильтр)"));
        QCOMPARE(Name(Of(&filter)), QStringLiteral("Отфильтровать (наложить фильтр)"));
        ui::SetHint(&filter, QStringLiteral("Снять фильтр"));
        QCOMPARE(Name(Of(&filter)), QStringLiteral("Снять фильтр"));
        QCOMPARE(filter.toolTip(), QStringLiteral("Снять фильтр"));
        QCOMPARE(filter.statusTip(), QStringLiteral("Снять фильтр"));

        QPushButton remove(QStringLiteral("Удалить"));
        ui::SetHint(&remove, QStringLiteral("Удалить задачу"));
        QCOMPARE(Name(Of(&remove)), QStringLiteral("Удалить"));
        QCOMPARE(remove.toolTip(), QStringLiteral("Удалить задачу"));
    }

private:
    std::unique_ptr<ProgramFolderFixture> folder_;
};

QTEST_MAIN(AccessibleNamesTest)
#include "AccessibleNamesTest.moc"
