// The progress panel over a window and the start-up loading indicator.
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QtTest>

#include "model/TSession.h"
#include "ui/ProgressPanel.h"
#include "ui/Tag.h"

class ProgressPanelTest : public QObject {
    Q_OBJECT
private slots:
    // A test may leave wait cursors or a main window behind; undoing both keeps the next test's
    // cursor and placement checks independent.
    void cleanup() {
        while (QApplication::overrideCursor()) QApplication::restoreOverrideCursor();
        ui::SetMainWindow(nullptr);
    }

    void panelDisablesItsWindowAndShowsTheHourglass() {
        TSession S;
        QWidget main;
        main.resize(801, 603);
        ui::SetMainWindow(&main);
        QWidget dialog;
        dialog.resize(400, 300);
        dialog.show();
        // Creating the panel stores it in the session's P, disables the dialog, shows the panel as
        // the dialog's child with its caption and width 250, and sets a wait cursor.
        ui::ProgressPanel* p = ui::CreateProgressPanel(S, &dialog, "Сохранение данных ...");
        QVERIFY(p);
        QCOMPARE(p->parentWidget(), &dialog);
        QCOMPARE(S.P, static_cast<void*>(p));
        QVERIFY(!dialog.isEnabled());
        QVERIFY(p->isVisible());
        QCOMPARE(p->Caption(), QString("Сохранение данных ..."));
        QCOMPARE(p->width(), 250);
        // Placed by the main window's size, halves to even: 801/2 -> 400, 603/2 -> 302.
        QCOMPARE(p->pos(), QPoint(400 - 120, 302 - 100));
        QVERIFY(QApplication::overrideCursor());
        QCOMPARE(QApplication::overrideCursor()->shape(), Qt::WaitCursor);

        // One child: a hidden progress bar, 10 pixels high at the bottom, 2 pixels in.
        const auto children = p->findChildren<QWidget*>(Qt::FindDirectChildrenOnly);
        QCOMPARE(children.size(), 1);
        auto* bar = qobject_cast<QProgressBar*>(children.first());
        QVERIFY(bar);
        QVERIFY(!bar->isVisibleTo(p));
        QCOMPARE(bar->height(), 10);
        // The bar's bottom edge is 2 pixels above the bottom of the panel's contents rectangle.
        QCOMPARE(p->contentsRect().bottom() - bar->geometry().bottom(), 2);

        // Freeing returns 0, enables the dialog again, leaves no panel child behind at once and
        // restores the cursor.
        QCOMPARE(ui::FreeProgressPanel(S, p), 0);
        QVERIFY(dialog.isEnabled());
        QVERIFY(dialog.findChildren<ui::ProgressPanel*>().isEmpty());
        QVERIFY(!QApplication::overrideCursor());
    }

    // A keyboard user keeps working where he was: the control that had the focus when the
    // panel disabled the window has it again when the panel goes (also a nested panel's).
    void focusComesBackWhenThePanelGoes() {
        TSession S;
        QWidget window;
        auto* list = new QLineEdit(&window);
        new QLineEdit(&window);
        window.show();
        QVERIFY(QTest::qWaitForWindowActive(&window));
        list->setFocus();
        QVERIFY(list->hasFocus());
        // The panel takes the focus from the line edit while it is up; with two nested panels
        // freed innermost first, the focus must still end up back on that line edit.
        ui::ProgressPanel* outer = ui::CreateProgressPanel(S, &window, "Загрузка данных ...");
        QVERIFY(!list->hasFocus());
        ui::ProgressPanel* inner = ui::CreateProgressPanel(S, &window, "Сортировка списка ...");
        ui::FreeProgressPanel(S, inner);
        ui::FreeProgressPanel(S, outer);
        QVERIFY(list->hasFocus());
    }

    void withoutArgumentOnlyTheLastPanelGoes() {
        TSession S;
        QWidget first, second;
        first.resize(300, 300);
        second.resize(300, 300);
        ui::ProgressPanel* p1 = ui::CreateProgressPanel(S, &first, "one");
        // QPointer shows whether the second panel was deleted; S.P names only the panel created
        // last.
        QPointer<ui::ProgressPanel> p2 = ui::CreateProgressPanel(S, &second, "two");
        QCOMPARE(S.P, static_cast<void*>(p2.data()));
        // With no panel given, only the one in S.P goes: the first window stays disabled with its
        // panel, yet no wait cursor is left.
        QCOMPARE(ui::FreeProgressPanel(S), 0);
        QVERIFY(p2.isNull());
        QVERIFY(second.isEnabled());
        QCOMPARE(first.findChildren<ui::ProgressPanel*>().size(), 1);
        QVERIFY(!first.isEnabled());
        QVERIFY(!QApplication::overrideCursor());
        // Asking again without a panel (the remembered one is gone) changes nothing.
        QCOMPARE(ui::FreeProgressPanel(S), 0);
        QVERIFY(!first.isEnabled());
        // Freeing the first panel by name still works though S.P no longer names it.
        QCOMPARE(ui::FreeProgressPanel(S, p1), 0);
        QVERIFY(first.isEnabled());
    }

    void panelOfAClosedWindowIsSkipped() {
        TSession S;
        auto* w = new QWidget;
        ui::CreateProgressPanel(S, w, "x");
        delete w;  // takes its panel along; S.P still names it
        // Freeing through S.P after its window is deleted must return 0 and leave no wait cursor.
        QCOMPARE(ui::FreeProgressPanel(S), 0);
        QVERIFY(!QApplication::overrideCursor());
        // Without a window no panel is created and null comes back.
        QVERIFY(!ui::CreateProgressPanel(S, nullptr, "x"));
    }

    // Each call with the same text adds a dot after "Загрузка: text ", starting from none; after
    // six dots it goes back to one, never to none, so fifteen calls give 0, 1 to 6, 1 to 6, 1, 2.
    // Every call returns 0.
    void loadingDots() {
        QLabel label;
        QStringList seen;
        for (int i = 0; i < 15; ++i) {
            QCOMPARE(ui::IndicateLoading(&label, "Адресные книги (0 / 2)"), 0);
            seen << label.text().mid(QString("Загрузка: Адресные книги (0 / 2) ").size());
        }
        QVERIFY(label.text().startsWith("Загрузка: Адресные книги (0 / 2) "));
        const QStringList expected{"",   ".",   "..",   "...",   "....",   ".....", "......", ".",
                                   "..", "...", "....", ".....", "......", ".",     ".."};
        QCOMPARE(seen, expected);
    }

    void newTextStartsANewLineAndEmptyTextOnlyAdvances() {
        QLabel label;
        ui::IndicateLoading(&label, "Шаблоны (0 / 1)");
        // An empty text keeps the current text and only adds a dot; a new text starts again with
        // no dots.
        ui::IndicateLoading(&label, "");
        ui::IndicateLoading(&label, "");
        QCOMPARE(label.text(), QString("Загрузка: Шаблоны (0 / 1) .."));
        ui::IndicateLoading(&label, "Шаблоны (1 / 1)");
        QCOMPARE(label.text(), QString("Загрузка: Шаблоны (1 / 1) "));
        QCOMPARE(ui::Tag(&label), 1);
    }

    // Only dots after the text are counted, so those inside v.1.07 leave the cycle alone: calls
    // two to seven give one to six dots, the eighth wraps to one and the ninth gives two.
    void dotsInTheTextItselfAreKept() {
        QLabel label;
        for (int i = 0; i < 8; ++i) ui::IndicateLoading(&label, "v.1.07");
        QCOMPARE(label.text(), QString("Загрузка: v.1.07 ."));
        ui::IndicateLoading(&label, "v.1.07");
        QCOMPARE(label.text(), QString("Загрузка: v.1.07 .."));
    }
};

QTEST_MAIN(ProgressPanelTest)
#include "ProgressPanelTest.moc"
