// The report list: rows, sub-items, icons, check marks, attached objects, selection, columns.
#include <QHeaderView>
#include <QSignalSpy>
#include <QtTest>

#include "model/TContact.h"
#include "model/TGroup.h"
#include "ui/IconList.h"
#include "ui/ReportList.h"

using ui::ReportList;

class ReportListTest : public QObject {
    Q_OBJECT
private slots:
    // Rows are built two ways: Add() returns an empty row handle filled field by field, or
    // Add(caption, sub-items, icon, data) does it in one call. Column 0 shows the caption and
    // column k the sub-item k - 1; a missing sub-item shows as an empty string.
    void rowsShowCaptionSubItemsIconAndObject() {
        ReportList list;
        list.AddColumn("Номер", 120);
        list.AddColumn("ФИО");
        list.AddColumn("Статус");
        TContact a, b;
        ui::ListItem first = list.Items().Add();
        first.SetCaption("+79001234567");
        first.AddSubItem("Иванов Иван");
        first.SetImageIndex(ui::icons::Mobile);
        first.SetData(&a);
        list.Items().Add("+73952123456", {"Петров"}, ui::icons::Landline, &b);

        QCOMPARE(list.Items().Count(), 2);
        QAbstractItemModel* m = list.model();
        QCOMPARE(m->columnCount(), 3);
        QCOMPARE(m->headerData(1, Qt::Horizontal).toString(), QString("ФИО"));
        QCOMPARE(m->index(0, 0).data().toString(), QString("+79001234567"));
        QCOMPARE(m->index(0, 1).data().toString(), QString("Иванов Иван"));
        QCOMPARE(m->index(0, 2).data().toString(), QString());  // no such sub-item
        QCOMPARE(list.columnWidth(0), 120);
        const QIcon shown = m->index(1, 0).data(Qt::DecorationRole).value<QIcon>();
        // The row's icon is the same shared QIcon the icon list hands out, compared by cache key.
        QCOMPARE(shown.cacheKey(), ui::IconList::Shared().Icon(ui::icons::Landline).cacheKey());

        // Data() keeps the attached object; As<T>() gives it back only when asked for its own
        // class, and null otherwise.
        QCOMPARE(list.Items()[0].Data().As<TContact>(), &a);
        QCOMPARE(list.Items()[1].Data().As<TContact>(), &b);
        QVERIFY(!list.Items()[1].Data().As<TGroup>());  // another class answers nothing
        QCOMPARE(list.Items().IndexOfData(&b), 1);
        // Captions match exactly, so a caption missing its last digit gives -1.
        QCOMPARE(list.Items().IndexOfCaption("+73952123456"), 1);
        QCOMPARE(list.Items().IndexOfCaption("+7395212345"), -1);

        // Setting sub-item 1 when only sub-item 0 exists appends it, and the model shows it in
        // column 2 at once.
        list.Items()[1].SetSubItem(1, "-1");
        QCOMPARE(list.Items()[1].SubItems(), QStringList({"Петров", "-1"}));
        QCOMPARE(m->index(1, 2).data().toString(), QString("-1"));
        list.Items()[0].SetImageIndex(ui::icons::MobileFailed);
        QCOMPARE(list.Items()[0].ImageIndex(), 57);
        // Changing a column's caption also changes the header the model reports.
        list.SetColumnCaption(0, "Номер *");
        QCOMPARE(list.ColumnCaption(0), QString("Номер *"));
        QCOMPARE(m->headerData(0, Qt::Horizontal).toString(), QString("Номер *"));
    }

    // Check boxes appear only after SetCheckBoxes(true); then each row reports a check state and
    // is user-checkable, while a list without them reports no check state at all.
    void checkMarks() {
        ReportList list;
        list.AddColumn("Номер");
        list.SetCheckBoxes(true);
        for (int i = 0; i < 3; ++i) list.Items().Add(QString::number(i), {});
        list.Items()[1].SetChecked(true);
        QAbstractItemModel* m = list.model();
        QCOMPARE(m->index(1, 0).data(Qt::CheckStateRole).toInt(), int(Qt::Checked));
        QCOMPARE(m->index(0, 0).data(Qt::CheckStateRole).toInt(), int(Qt::Unchecked));
        QVERIFY(m->flags(m->index(0, 0)) & Qt::ItemIsUserCheckable);

        // A user's click on the box toggles it and reports the row.
        QSignalSpy spy(&list, &ReportList::checkStateChange);
        list.resize(300, 200);
        list.show();
        QVERIFY(QTest::qWaitForWindowExposed(&list));
        const QRect r = list.visualRect(m->index(2, 0));
        // Clicking 10 pixels in from the row's left edge hits the check box; the signal carries
        // the row number, 2.
        QTest::mouseClick(list.viewport(), Qt::LeftButton, {},
                          QPoint(r.left() + 10, r.center().y()));
        QCOMPARE(spy.count(), 1);
        QCOMPARE(spy[0][0].toInt(), 2);
        QVERIFY(list.Items()[2].Checked());

        ReportList plain;
        plain.Items().Add("x", {});
        QVERIFY(!plain.model()->index(0, 0).data(Qt::CheckStateRole).isValid());
    }

    // With nothing selected ItemIndex is -1 and Selected() is an invalid row handle; SetItemIndex
    // selects whole rows and, until multi-select is on, replaces the previous selection.
    void selection() {
        ReportList list;
        list.AddColumn("a");
        list.AddColumn("b");
        for (int i = 0; i < 5; ++i) list.Items().Add(QString::number(i), {"x"});
        QCOMPARE(list.ItemIndex(), -1);
        QVERIFY(!list.Selected().IsValid());
        list.SetItemIndex(3);
        QCOMPARE(list.ItemIndex(), 3);
        QVERIFY(list.Items()[3].Selected());
        QCOMPARE(list.Selected().Caption(), QString("3"));
        // Whole rows are selected.
        QVERIFY(list.selectionModel()->isSelected(list.model()->index(3, 1)));
        // Single selection: selecting another row replaces it.
        list.SetItemIndex(1);
        QCOMPARE(list.SelectedIndexes(), QList<int>({1}));

        list.SetMultiSelect(true);
        list.Items()[4].SetSelected(true);
        list.Items()[2].SetSelected(true);
        // SelectedIndexes comes back in row order, whatever order the rows were selected in.
        QCOMPARE(list.SelectedIndexes(), QList<int>({1, 2, 4}));
        QCOMPARE(list.SelCount(), 3);
        list.Items()[2].SetSelected(false);
        QCOMPARE(list.SelectedIndexes(), QList<int>({1, 4}));
        list.SelectAll();
        QCOMPARE(list.SelCount(), 5);
        // Setting the item index to -1 clears every selection, even in multi-select mode.
        list.SetItemIndex(-1);
        QCOMPARE(list.SelCount(), 0);
    }

    void deleteInsertClearAndTag() {
        ReportList list;
        list.AddColumn("a");
        // Tag starts at 0 and holds whatever is set.
        QCOMPARE(list.Tag(), 0);
        list.SetTag(1);
        QCOMPARE(list.Tag(), 1);
        for (int i = 0; i < 4; ++i) list.Items().Add(QString::number(i), {});
        list.Items().Delete(1);
        QCOMPARE(list.Items().Count(), 3);
        QCOMPARE(list.Items()[1].Caption(), QString("2"));
        list.Items().Insert(0).SetCaption("new");
        list.Items().Add("4", {});
        list.Items().Add("5", {});
        // new 0 2 3 4 5: many rows at once, in any order, repeats and strays ignored.
        list.Items().Delete(QList<int>{5, 1, 1, 99, -1});
        QCOMPARE(list.Items().Count(), 4);
        QCOMPARE(list.Items()[0].Caption(), QString("new"));
        QCOMPARE(list.Items()[1].Caption(), QString("2"));
        QCOMPARE(list.Items()[3].Caption(), QString("4"));
        QCOMPARE(list.Items()[0].Caption(), QString("new"));
        QCOMPARE(list.model()->rowCount(), 4);
        list.SetItemIndex(2);
        QSignalSpy spy(&list, &ReportList::selectionChange);
        // Clearing a list with a selected row drops the selection, so ItemIndex goes back to -1
        // and selectionChange fires at least once.
        list.Items().Clear();
        QCOMPARE(list.Items().Count(), 0);
        QCOMPARE(list.ItemIndex(), -1);
        QVERIFY(spy.count() >= 1);
    }

    void bulkLoadTellsTheViewOnce() {
        ReportList list;
        list.AddColumn("a");
        QSignalSpy inserted(list.model(), &QAbstractItemModel::rowsInserted);
        QSignalSpy reset(list.model(), &QAbstractItemModel::modelReset);
        // Between BeginUpdate and EndUpdate rows are added without a rowsInserted signal for each;
        // EndUpdate sends a single modelReset instead.
        list.Items().BeginUpdate();
        for (int i = 0; i < 1000; ++i) list.Items().Add(QString::number(i), {"x"});
        QCOMPARE(list.Items()[999].Caption(), QString("999"));  // readable while loading
        list.Items().EndUpdate();
        QCOMPARE(inserted.count(), 0);
        QCOMPARE(reset.count(), 1);
        QCOMPARE(list.model()->rowCount(), 1000);
    }

    void keysCanBeTakenBeforeTheList() {
        ReportList list;
        list.AddColumn("a");
        list.SetCheckBoxes(true);
        list.Items().Add("0", {});
        list.Items().Add("1", {});
        list.resize(200, 200);
        list.show();
        QVERIFY(QTest::qWaitForWindowExposed(&list));
        list.setFocus();
        list.SetItemIndex(0);
        QList<int> keys;
        bool takeSpace = true;
        // keyDown is sent before the list handles the key; a handler that accepts the event keeps
        // it from the list, so the taken Space does not tick the box, while Down and the later
        // untaken Space do their usual work.
        connect(&list, &ReportList::keyDown, &list, [&](QKeyEvent* e) {
            keys << e->key();
            if (e->key() == Qt::Key_Space && takeSpace) e->accept();  // "edit the contact"
        });
        QTest::keyClick(&list, Qt::Key_Space);
        QVERIFY(!list.Items()[0].Checked());
        QTest::keyClick(&list, Qt::Key_Down);  // not taken: the list moves on
        QCOMPARE(list.ItemIndex(), 1);
        takeSpace = false;
        QTest::keyClick(&list, Qt::Key_Space);
        QVERIFY(list.Items()[1].Checked());
        QCOMPARE(keys, QList<int>({Qt::Key_Space, Qt::Key_Down, Qt::Key_Space}));
    }

    void clicksAndKeys() {
        ReportList list;
        list.AddColumn("a");
        list.Items().Add("0", {});
        list.Items().Add("1", {});
        list.resize(200, 200);
        list.show();
        QVERIFY(QTest::qWaitForWindowExposed(&list));
        // itemClick and itemDblClick carry the row, columnClick the column; a click at (5, 5) in
        // the header lands in column 0.
        QSignalSpy click(&list, &ReportList::itemClick);
        QSignalSpy dbl(&list, &ReportList::itemDblClick);
        QSignalSpy column(&list, &ReportList::columnClick);
        const QRect r = list.visualRect(list.model()->index(1, 0));
        QTest::mouseClick(list.viewport(), Qt::LeftButton, {}, r.center());
        QCOMPARE(click.count(), 1);
        QCOMPARE(click[0][0].toInt(), 1);
        QCOMPARE(list.ItemIndex(), 1);
        QTest::mouseDClick(list.viewport(), Qt::LeftButton, {}, r.center());
        QCOMPARE(dbl.count(), 1);
        QTest::mouseClick(list.header()->viewport(), Qt::LeftButton, {}, QPoint(5, 5));
        QCOMPARE(column.count(), 1);
        QCOMPARE(column[0][0].toInt(), 0);
    }
};

QTEST_MAIN(ReportListTest)
#include "ReportListTest.moc"
