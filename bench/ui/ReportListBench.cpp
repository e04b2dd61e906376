// Time to fill a report list with 100 000 contact rows (caption, two sub-items, icon,
// attached object) and show it painted, as the contacts section does for a large address
// book. Run: QT_QPA_PLATFORM=offscreen bench/bench_report_list [rows] [repeats]
#include <QApplication>
#include <QElapsedTimer>
#include <QImage>
#include <QPainter>

#include <algorithm>
#include <cstdio>
#include <vector>

#include "model/TContact.h"
#include "ui/IconList.h"
#include "ui/ReportList.h"

namespace {

std::vector<TContact> MakeContacts(int n) {
    std::vector<TContact> contacts(static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i) {
        TContact& c = contacts[static_cast<std::size_t>(i)];
        c.Phon = QStringLiteral("+79%1").arg(i, 9, 10, QLatin1Char('0'));
        c.LName = QStringLiteral("Иванов");
        c.FName = QStringLiteral("Пётр%1").arg(i % 1000);
        c.MName = QStringLiteral("Сергеевич");
        c.Status = (i % 17 == 0) ? -1 : 0;
    }
    return contacts;
}

// Fills the list the way the windows do, then paints it once (the first screenful).
double FillAndShow(ui::ReportList& list, std::vector<TContact>& contacts) {
    QElapsedTimer t;
    t.start();
    ui::ListItems& items = list.Items();
    items.BeginUpdate();
    items.Clear();
    for (TContact& c : contacts) {
        const QString fullName = c.LName + QLatin1Char(' ') + c.FName + QLatin1Char(' ') + c.MName;
        items.Add(c.Phon, {fullName, QString::number(c.Status)},
                  c.Status == -1 ? ui::icons::MobileFailed : ui::icons::Mobile, &c);
    }
    items.EndUpdate();
    list.SetItemIndex(0);
    QImage frame(list.size(), QImage::Format_ARGB32_Premultiplied);
    list.render(&frame);
    QCoreApplication::processEvents();
    return t.nsecsElapsed() / 1e9;
}

}  // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM",
            qgetenv("QT_QPA_PLATFORM").isEmpty() ? "offscreen" : qgetenv("QT_QPA_PLATFORM"));
    QApplication app(argc, argv);
    const int rows = argc > 1 ? std::max(1, atoi(argv[1])) : 100000;
    const int repeats = argc > 2 ? std::max(1, atoi(argv[2])) : 5;
    std::vector<TContact> contacts = MakeContacts(rows);
    ui::IconList::Shared();  // drawn once at start-up, not part of a list load

    ui::ReportList list;
    list.AddColumn(QStringLiteral("Номер"), 140);
    list.AddColumn(QStringLiteral("ФИО"), 260);
    list.AddColumn(QStringLiteral("Статус"), 60);
    list.SetMultiSelect(true);
    list.resize(800, 600);
    list.show();
    QCoreApplication::processEvents();

    std::vector<double> times;
    for (int r = 0; r < repeats; ++r) times.push_back(FillAndShow(list, contacts));
    std::sort(times.begin(), times.end());
    std::printf(
        "report list: %d rows added and shown: best %.3f s, median %.3f s, worst %.3f s"
        " (%d runs)\n",
        rows, times.front(), times[times.size() / 2], times.back(), repeats);
    std::printf("rows in the list: %d, first %s\n", list.Items().Count(),
                qPrintable(list.Items()[0].Caption()));

    // Adding row by row without BeginUpdate/EndUpdate, as a simple caller might.
    QElapsedTimer t;
    t.start();
    list.Items().Clear();
    for (TContact& c : contacts) list.Items().Add(c.Phon, {c.LName}, ui::icons::Mobile, &c);
    QImage frame(list.size(), QImage::Format_ARGB32_Premultiplied);
    list.render(&frame);
    QCoreApplication::processEvents();
    std::printf("report list: %d rows added one by one and shown: %.3f s\n", rows,
                t.nsecsElapsed() / 1e9);

    // A filter that keeps every tenth row, deleting the others from the last to the first
    // one at a time, as the list search does.
    t.restart();
    for (int i = list.Items().Count() - 1; i >= 0; --i)
        if (i % 10 != 0) list.Items().Delete(i);
    list.render(&frame);
    QCoreApplication::processEvents();
    std::printf("report list: %d of %d rows deleted one by one from the end and shown: %.3f s\n",
                rows - list.Items().Count(), rows, t.nsecsElapsed() / 1e9);

    // The same filter in one call.
    list.Items().Clear();
    for (TContact& c : contacts) list.Items().Add(c.Phon, {c.LName}, ui::icons::Mobile, &c);
    t.restart();
    QList<int> drop;
    for (int i = 0; i < list.Items().Count(); ++i)
        if (i % 10 != 0) drop.append(i);
    list.Items().Delete(drop);
    list.render(&frame);
    QCoreApplication::processEvents();
    std::printf("report list: %d of %d rows deleted in one call and shown: %.3f s\n",
                static_cast<int>(drop.size()), rows, t.nsecsElapsed() / 1e9);
    return 0;
}
