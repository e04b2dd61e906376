// Information panels: stacked label lines, their placement and heights, clickable lines, and
// emptying a panel (also from a line's own click).
#include <QScrollBar>
#include <QSignalSpy>
#include <QtTest>

#include "ui/InfoPanel.h"
#include "ui/LabelLines.h"
#include "ui/Tag.h"

class InfoPanelTest : public QObject {
    Q_OBJECT
private slots:
    // AddLabelLine takes a parent, text, font style, background, text colour, width, x and y, can
    // hand back the new label, and returns the y for the next line: here 5 plus the label's height
    // plus a gap of 3.
    void addLabelLinePlacesAWrappedLine() {
        QWidget box;
        box.resize(400, 300);
        ui::LineLabel* label = nullptr;
        const int next = ui::AddLabelLine(&box, "Имя группы: ", ui::Bold, QColor(),
                                          QColor(255, 0, 0), 200, 10, 5, &label);
        QVERIFY(label);
        QCOMPARE(label->parentWidget(), &box);
        QCOMPARE(label->geometry().topLeft(), QPoint(10, 5));
        QCOMPARE(label->width(), 200);
        QVERIFY(label->wordWrap());
        QVERIFY(label->font().bold());
        QCOMPARE(label->palette().color(QPalette::WindowText), QColor(255, 0, 0));
        QVERIFY(!label->autoFillBackground());
        QCOMPARE(ui::Tag(label), -1);
        QCOMPARE(next, 5 + label->height() + 3);

        // A long text wraps: a narrower line is taller.
        QString longText;
        for (int i = 0; i < 30; ++i) longText += "слово ";
        ui::LineLabel* wide = nullptr;
        ui::LineLabel* narrow = nullptr;
        // An invalid QColor as background leaves the label without an auto-filled background,
        // while a valid one such as yellow fills it; both calls start at y 0 because only their
        // heights are compared.
        ui::AddLabelLine(&box, longText, ui::Regular, QColor(Qt::yellow), Qt::black, 380, 0, 0,
                         &wide);
        ui::AddLabelLine(&box, longText, ui::Regular, QColor(), Qt::black, 120, 0, 0, &narrow);
        QVERIFY(narrow->height() > wide->height());
        QVERIFY(wide->autoFillBackground());
        QCOMPARE(wide->palette().color(QPalette::Window), QColor(Qt::yellow));
        // LabelLinesOf finds the three lines added to the box so far: the first one and the wide
        // and narrow wrapped ones.
        QCOMPARE(ui::LabelLinesOf(&box).size(), 3);
        // Without a parent nothing is created and the given y, 42, comes back unchanged, so a
        // caller's running top stays valid.
        QCOMPARE(ui::AddLabelLine(nullptr, "x", 0, {}, {}, 10, 0, 42), 42);
    }

    void panelStacksLinesAndScrolls() {
        ui::InfoPanel panel;
        panel.resize(300, 120);
        QCOMPARE(panel.LineWidth(), 300);  // known before the panel is first shown
        panel.show();
        QVERIFY(QTest::qWaitForWindowExposed(&panel));
        const int W = panel.LineWidth();
        QVERIFY(W > 200);
        int top = 5;
        // Feeding each returned y into the next call stacks the twelve lines with a 3-pixel gap,
        // as the loop below checks; x 15 and width W - 30 keep them inside the panel's line width.
        for (int i = 0; i < 12; ++i)
            top = ui::AddLabelLine(&panel, QString("строка %1").arg(i), ui::Bold, {},
                                   ui::InfoPanel::ValueColor(), W - 30, 15, top);
        const auto lines = ui::LabelLinesOf(&panel);
        QCOMPARE(lines.size(), 12);
        // On an InfoPanel the lines are parented to its inner Content widget, not the panel
        // itself, and the content is sized to hold them, which is what lets the last line be
        // scrolled to.
        QCOMPARE(lines.first()->parentWidget(), panel.Content());
        for (int i = 1; i < lines.size(); ++i)
            QCOMPARE(lines[i]->y(), lines[i - 1]->y() + lines[i - 1]->height() + 3);
        // The content grew past the visible area, so the last line can be scrolled to.
        QVERIFY(panel.Content()->height() >= lines.last()->geometry().bottom());
        QVERIFY(panel.Content()->height() > panel.viewport()->height());
        panel.ensureWidgetVisible(lines.last());
        QVERIFY(panel.verticalScrollBar()->value() > 0);

        // Freeing the child controls removes every line and shrinks the content back to height 0.
        ui::FreeChildControls(&panel);
        QCOMPARE(ui::LabelLinesOf(&panel).size(), 0);
        QCOMPARE(panel.Content()->height(), 0);
    }

    void aLineCanFreeItsPanelFromItsOwnClick() {
        ui::InfoPanel panel;
        panel.resize(300, 200);
        panel.show();
        QVERIFY(QTest::qWaitForWindowExposed(&panel));
        ui::LineLabel* link = nullptr;
        ui::AddLabelLine(&panel, "Клиенты (12)", ui::Bold, {}, Qt::black, 200, 10, 10, &link);
        link->setCursor(Qt::PointingHandCursor);
        QString clicked;
        // The slot runs inside the label's own click handling and frees the very label that
        // emitted the signal, then adds a fresh line at the same place.
        QObject::connect(link, &ui::LineLabel::clicked, &panel, [&] {
            clicked = link->text();
            ui::FreeChildControls(&panel);  // the click rebuilds the panel it came from
            ui::AddLabelLine(&panel, "Подгруппы: ", ui::Bold, {}, Qt::black, 200, 10, 10);
        });
        QPointer<ui::LineLabel> guard = link;
        QTest::mouseClick(link, Qt::LeftButton, {}, QPoint(5, 5));
        QCOMPARE(clicked, QString("Клиенты (12)"));
        // Right after the click the old line is no longer counted, yet the object itself is gone
        // only once deferred deletes are processed, so it is not destroyed while its own event
        // handler is still running.
        QCOMPARE(ui::LabelLinesOf(&panel).size(), 1);
        QCOMPARE(ui::LabelLinesOf(&panel).first()->text(), QString("Подгруппы: "));
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(guard.isNull());
    }
};

QTEST_MAIN(InfoPanelTest)
#include "InfoPanelTest.moc"
