// The shared icon list: every slot the windows use has a picture of its own.
#include <QtTest>

#include "ui/IconList.h"

class IconListTest : public QObject {
    Q_OBJECT
private slots:
    void usedSlotsHaveDistinctPictures() {
        const QList<int> used{1,  4,  6,  28, 30, 31, 34, 35, 36, 37, 38, 39, 40,
                              41, 42, 47, 48, 49, 50, 57, 58, 59, 60, 63, 64};
        const ui::IconList& il1 = ui::IconList::Shared();
        QCOMPARE(il1.Count(), 65);
        QList<QImage> seen;
        for (int slot : used) {
            QVERIFY2(il1.HasIcon(slot), qPrintable(QString::number(slot)));
            for (int size : {16, 32}) {
                const QImage img = il1.Pixmap(slot, size).toImage();
                QCOMPARE(img.size(), QSize(size, size));
                // Something is drawn: a fair share of the square is not transparent.
                int opaque = 0;
                for (int y = 0; y < size; ++y)
                    for (int x = 0; x < size; ++x) opaque += qAlpha(img.pixel(x, y)) > 128;
                QVERIFY2(opaque > size * size / 16, qPrintable(QString::number(slot)));
            }
            const QImage img = il1.Pixmap(slot, 32).toImage();
            for (int k = 0; k < seen.size(); ++k)
                QVERIFY2(seen[k] != img, qPrintable(QString("%1 = %2").arg(slot).arg(used[k])));
            seen.append(img);
        }
        QVERIFY(!il1.HasIcon(0));
        QVERIFY(!il1.HasIcon(65));
        QVERIFY(!il1.HasIcon(-1));
        // Handed out shared, never drawn again.
        QCOMPARE(il1.Icon(40).cacheKey(), ui::IconList::Shared().Icon(40).cacheKey());
        QCOMPARE(ui::IconList::MessageIcons().Count(), 3);
    }
};

QTEST_MAIN(IconListTest)
#include "IconListTest.moc"
