// The list tools: search modes over captions, sub-items and the hidden row number, match
// navigation, the filter toggle and column sorting.
#include <QSignalSpy>
#include <QtTest>

#include "tests/support/TypeText.h"
#include "ui/IconList.h"
#include "ui/ListTools.h"
#include "ui/MessageBox.h"

namespace {

const ui::SearchBarNames kNames{"RzEdit3", "RzBitBtn1", "RzBitBtn5", "RzBitBtn4", "RzBitBtn2"};
// The contact list's rows carry their position in sub-item 1.
const ui::ListOptions kNumbered{ui::ListOptions::SubItem1::RowNumber};

// A contact list as the contacts section has it: phone, full name, hidden row number.
void Fill(ui::ReportList& list, const QList<QPair<QString, QString>>& rows) {
    list.setObjectName("RzListView1");
    if (list.ColumnCount() == 0) {
        list.AddColumn("Телефон");
        list.AddColumn("Фамилия, Имя и Отчество");
    }
    list.Items().Clear();
    for (const auto& [phone, name] : rows) list.Items().Add(phone, {name}, 40);
    ui::NumberRows(&list);
}

QStringList Column(ui::ReportList& list, int k) {
    QStringList c;
    for (int i = 0; i < list.Items().Count(); ++i)
        c << (k < 0 ? list.Items()[i].Caption() : list.Items()[i].SubItem(k));
    return c;
}

QList<QPair<QString, QString>> TwentyRows() {
    QList<QPair<QString, QString>> rows;
    for (int i = 0; i < 20; ++i)
        rows.append({QString("+7900000%1").arg(i, 4, 10, QChar('0')),
                     i == 4 ? "Иванов Иван" : (i == 15 ? "Сиваков Пётр" : "Петров")});
    return rows;
}

using testsupport::Type;

}  // namespace

class ListToolsTest : public QObject {
    Q_OBJECT
private slots:
    void init() {
        ui::MessageBox::clearAnswers();
        ui::MessageBox::setAutoAnswer(0);
        ui::MessageBox::ClearHistory();
    }

    void searchModes_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QList<int>>("rows");
        // Captions "+7..." sort below "5"; "Б..." and "Я..." above it.
        QTest::newRow("greater") << ">5" << QList<int>{1, 2};
        QTest::newRow("greater_suffix") << "5<" << QList<int>{1, 2};
        QTest::newRow("less") << "<5" << QList<int>{0, 1, 2};
        QTest::newRow("less_suffix") << "5>" << QList<int>{0, 1, 2};
        QTest::newRow("contains_upper_cased_names") << "ива" << QList<int>{1};
        QTest::newRow("row_number") << "3" << QList<int>{2};
        QTest::newRow("nothing") << "ЮЮЮ" << QList<int>{};
    }
    void searchModes() {
        QFETCH(QString, text);
        QFETCH(QList<int>, rows);
        ui::ReportList list;
        Fill(list, {{"+79001", "1"}, {"+79002", "Иванов"}, {"+79003", "яков"}});
        QList<int> found;
        QCOMPARE(ui::FindText(&list, found, text), rows.size());
        QCOMPARE(found, rows);
        QCOMPARE(list.ItemIndex(), rows.isEmpty() ? -1 : rows.first());
    }

    void hiddenRowNumberTakesPartInSearch() {
        ui::ReportList list;
        Fill(list, TwentyRows());
        QList<int> found;
        ui::FindText(&list, found, "1");
        // Row 1 and rows 10 to 19 by their numbers; every caption ends in digits with a "1"
        // only where its index holds one.
        QList<int> expected{0};
        for (int i = 9; i < 19; ++i) expected << i;
        QVERIFY2(found.size() >= 11, qPrintable(QString::number(found.size())));
        for (int r : expected) QVERIFY(found.contains(r));
    }

    void findNavigateAndFilter() {
        ui::ReportList list;
        Fill(list, TwentyRows());
        ui::SearchBar bar(&list, kNames, "поиск контактов", nullptr);
        QCOMPARE(bar.SearchBox()->text(), QString("поиск контактов"));
        QVERIFY(!bar.NextButton()->isEnabled());
        QCOMPARE(bar.FilterButton()->toolTip(), QString("Отфильтровать (наложить фильтр)"));

        QTest::mouseClick(bar.SearchBox(), Qt::LeftButton);
        QCOMPARE(bar.SearchBox()->text(), QString());
        Type(bar.SearchBox(), "ива");
        QTest::keyClick(bar.SearchBox(), Qt::Key_Return);
        QCOMPARE(ui::MessageBox::History().last().Txt, QString("0=Найдено записей: 2"));
        QCOMPARE(bar.Matches(), (QList<int>{4, 15}));
        QVERIFY(bar.NextButton()->isEnabled() && bar.PreviousButton()->isEnabled());
        QVERIFY(bar.SearchBox()->styleSheet().contains(QColor(0xC6, 0xFF, 0xC6).name()));
        QCOMPARE(list.ItemIndex(), 4);
        bar.Next();
        QCOMPARE(list.ItemIndex(), 15);
        bar.Next();
        QCOMPARE(list.ItemIndex(), 4);  // wraps to the first
        bar.Previous();
        QCOMPARE(list.ItemIndex(), 15);  // wraps to the last

        int reloads = 0;
        int afters = 0;
        bar.SetReload([&] {
            ++reloads;
            Fill(list, TwentyRows());
        });
        bar.SetAfterFilter([&] { ++afters; });
        bar.FilterButton()->click();
        QVERIFY(bar.FilterOn());
        QCOMPARE(Column(list, 0), (QStringList{"Иванов Иван", "Сиваков Пётр"}));
        QCOMPARE(bar.FilterButton()->toolTip(), QString("Снять фильтр"));
        QVERIFY(!bar.NextButton()->isEnabled());
        QCOMPARE(ui::MessageBox::History().size(), 1);  // the filter's search tells nothing
        bar.FilterButton()->click();
        QCOMPARE(reloads, 1);
        QCOMPARE(afters, 2);
        QCOMPARE(list.Items().Count(), 20);
        QCOMPARE(bar.FilterButton()->toolTip(), QString("Отфильтровать (наложить фильтр)"));

        // A search that finds nothing: red box, no match buttons; the filter empties the list.
        bar.SearchBox()->setText("ЮЮЮ");
        bar.Find();
        QCOMPARE(ui::MessageBox::History().last().Txt, QString("0=Найдено записей: 0"));
        QVERIFY(bar.SearchBox()->styleSheet().contains(QColor(0xFF, 0xD9, 0xD9).name()));
        QVERIFY(!bar.NextButton()->isEnabled());
        bar.FilterButton()->click();
        QCOMPARE(list.Items().Count(), 0);
    }

    void filterWithoutSearchTextKeepsRows() {
        ui::ReportList list;
        Fill(list, TwentyRows());
        ui::SearchBar bar(&list, kNames, "поиск контактов", nullptr);
        bar.SearchBox()->clear();
        bar.FilterButton()->click();
        QCOMPARE(list.Items().Count(), 20);
    }

    // A list whose filter keeps no row without a search: an emptied box before any search
    // empties the list; after a search, the emptied box keeps that search's rows.
    void filterWithoutSearchKeepsNoneWhereSoSet() {
        ui::ReportList list;
        Fill(list, TwentyRows());
        ui::SearchBar bar(&list, kNames, "поиск контактов", nullptr);
        bar.SetUnsearchedFilter(ui::SearchBar::UnsearchedFilter::KeepsNone);
        bar.SetReload([&] { Fill(list, TwentyRows()); });
        bar.SearchBox()->clear();
        bar.FilterButton()->click();
        QCOMPARE(list.Items().Count(), 0);
        bar.FilterButton()->click();
        bar.SearchBox()->setText("ива");
        bar.Find();
        bar.SearchBox()->clear();
        bar.FilterButton()->click();
        QCOMPARE(Column(list, 0), (QStringList{"Иванов Иван", "Сиваков Пётр"}));
    }

    // Rows added or removed after a search: its positions would point at other rows, so the
    // buttons that walk them go off until the next search.
    void matchButtonsGoOffWhenTheListChanges() {
        ui::ReportList list;
        Fill(list, TwentyRows());
        ui::SearchBar bar(&list, kNames, "поиск контактов", nullptr);
        auto search = [&] {
            bar.SearchBox()->setText("ива");
            bar.Find();
            QVERIFY(bar.NextButton()->isEnabled() && bar.PreviousButton()->isEnabled());
        };
        search();
        list.Items().Add("+79000000100", {"Иванова"}, 40);
        QVERIFY(!bar.NextButton()->isEnabled() && !bar.PreviousButton()->isEnabled());
        QVERIFY(bar.Matches().isEmpty());
        search();
        list.Items().Delete(0);
        QVERIFY(!bar.NextButton()->isEnabled() && !bar.PreviousButton()->isEnabled());
        search();
        list.Items().Clear();
        QVERIFY(!bar.NextButton()->isEnabled());
    }

    // The box's text and frame: green ($008000) while it holds text, navy when empty.
    void searchBoxColours() {
        ui::ReportList list;
        Fill(list, TwentyRows());
        ui::SearchBar bar(&list, kNames, "поиск контактов", nullptr);
        QTest::mouseClick(bar.SearchBox(), Qt::LeftButton);
        QVERIFY(bar.SearchBox()->styleSheet().contains("color: #000080"));
        Type(bar.SearchBox(), "ива");
        QVERIFY2(
            bar.SearchBox()->styleSheet().contains("color: #008000; border: 1px solid #008000"),
            qPrintable(bar.SearchBox()->styleSheet()));
        bar.Find();
        QVERIFY(bar.SearchBox()->styleSheet().contains("color: #008000"));
    }

    void sortTwiceReversesAndMarksTheColumn() {
        ui::ReportList list;
        Fill(list, {{"+79003", "Б"}, {"+79001", "В"}, {"+79002", "А"}});
        list.Items()[0].SetChecked(true);
        list.Items()[0].AddSubItem("лишнее");
        ui::SortList(&list, 0, kNumbered);
        QCOMPARE(Column(list, -1), (QStringList{"+79001", "+79002", "+79003"}));
        QCOMPARE(list.ColumnCaption(0), QString("*Телефон"));
        QCOMPARE(Column(list, 1), (QStringList{"1", "2", "3"}));  // numbered again
        QVERIFY(!list.Items()[2].Checked());
        QCOMPARE(list.Items()[2].SubItems().size(), 2);  // further sub-items dropped
        ui::SortList(&list, 0, kNumbered);
        QCOMPARE(Column(list, -1), (QStringList{"+79003", "+79002", "+79001"}));
        ui::SortList(&list, 1, kNumbered);
        QCOMPARE(Column(list, 0), (QStringList{"В", "Б", "А"}));  // "Б=40" <= "В=40": descending
        QCOMPARE(list.ColumnCaption(0), QString("Телефон"));
        QCOMPARE(list.ColumnCaption(1), QString("*Фамилия, Имя и Отчество"));
        QCOMPARE(ui::SortedColumn(&list), 1);
        const QStringList before = Column(list, -1);
        ui::SortList(&list, 2, kNumbered);  // the contact list has no third column to sort by
        QCOMPARE(Column(list, -1), before);
        QCOMPARE(ui::SortedColumn(&list), -1);  // no column carries the mark now

        ui::ReportList one;
        Fill(one, {{"+79001", "А"}});
        ui::SortList(&one, 0, kNumbered);
        QCOMPARE(Column(one, -1), QStringList{"+79001"});
    }

    // Sub-item 1 as a column moves with its row and sorts column 2; a dropped one is gone
    // after a sort, and column 2 keeps the order.
    void sortBySubItem1AsTheListSays() {
        using S = ui::ListOptions::SubItem1;
        for (const S kind : {S::Column, S::Dropped}) {
            ui::ReportList list;
            list.AddColumn("a");
            list.AddColumn("b");
            list.AddColumn("c");
            list.Items().Add("x", {"1", "b"});
            list.Items().Add("y", {"2", "a"});
            ui::SortList(&list, 2, {kind});
            if (kind == S::Column) {
                QCOMPARE(Column(list, -1), (QStringList{"y", "x"}));  // "b" <= "a" is false
                QCOMPARE(Column(list, 1), (QStringList{"a", "b"}));
            } else {
                QCOMPARE(Column(list, -1), (QStringList{"x", "y"}));
                QCOMPARE(list.Items()[0].SubItems(), QStringList{"1"});
            }
        }
    }
};

QTEST_MAIN(ListToolsTest)
#include "ListToolsTest.moc"
