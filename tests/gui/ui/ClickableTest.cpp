// Labels and images acting as buttons: one click runs the action once, even when another
// filter watches the whole application, and the click does not reach the widget's parent.
#include <QLabel>
#include <QtTest>

#include "ui/Clickable.h"

namespace {

// Sees every event of the application and lets all of them through, as a window-wide hint
// switch does.
class PassThrough : public QObject {
public:
    int releases = 0;
    bool eventFilter(QObject* o, QEvent* e) override {
        if (e->type() == QEvent::MouseButtonRelease) ++releases;
        return QObject::eventFilter(o, e);
    }
};

class Parent : public QWidget {
public:
    int releases = 0;

protected:
    void mouseReleaseEvent(QMouseEvent*) override { ++releases; }
};

}  // namespace

class ClickableTest : public QObject {
    Q_OBJECT
private slots:
    void oneClickOneAction() {
        Parent parent;
        auto* label = new QLabel(QStringLiteral("Сервис отправки:"), &parent);
        label->resize(120, 20);
        int runs = 0;
        ui::OnClick(label, [&] { ++runs; });
        PassThrough appWide;
        qApp->installEventFilter(&appWide);
        parent.show();
        QVERIFY(QTest::qWaitForWindowExposed(&parent));

        QTest::mouseClick(label, Qt::LeftButton);
        QCOMPARE(runs, 1);
        QTest::mouseClick(label, Qt::LeftButton);
        QCOMPARE(runs, 2);
        QVERIFY(appWide.releases >= 2);
        QCOMPARE(parent.releases, 0);  // consumed by the clickable label
        QTest::mouseClick(label, Qt::RightButton);
        QCOMPARE(runs, 2);

        label->setEnabled(false);
        QTest::mouseClick(label, Qt::LeftButton);
        QCOMPARE(runs, 2);
        qApp->removeEventFilter(&appWide);
    }

    void hoverReportsEnterAndLeave() {
        QLabel label(QStringLiteral("Пакетная рассылка"));
        QList<bool> seen;
        ui::OnHover(&label, [&](bool inside) { seen << inside; });
        QEvent enter(QEvent::Enter);
        QEvent leave(QEvent::Leave);
        QApplication::sendEvent(&label, &enter);
        QApplication::sendEvent(&label, &leave);
        QCOMPARE(seen, QList<bool>({true, false}));
    }
};

QTEST_MAIN(ClickableTest)
#include "ClickableTest.moc"
