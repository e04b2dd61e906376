// The message box: height rule, colour lines, skipped lines, pictures, button sets and answers.
#include <QLabel>
#include <QPushButton>
#include <QTimer>
#include <QtTest>

#include "ui/DelphiColor.h"
#include "ui/Desktop.h"
#include "ui/LabelLines.h"
#include "ui/MessageBox.h"
#include "ui/TMsgBoxForm.h"

using ui::MessageBox;

namespace {

// One shown line of the box: its text and the colour it is drawn in.
struct Line {
    QString text;
    QColor color;
};

// Reads the lines currently placed on the shared form's panel, in the order LabelLinesOf returns
// them.
QList<Line> ShownLines() {
    QList<Line> out;
    for (ui::LineLabel* l : ui::LabelLinesOf(MessageBox::Form()->RzPanel1))
        out.append({l->text(), l->palette().color(QPalette::WindowText)});
    return out;
}

}  // namespace

class MessageBoxTest : public QObject {
    Q_OBJECT
private slots:
    // Queued answers and the history are shared by every call, so each test starts with both
    // emptied.
    void init() {
        MessageBox::clearAnswers();
        MessageBox::ClearHistory();
    }
    // The form is created once and reused by every Show; it is destroyed only after the last test.
    void cleanupTestCase() { MessageBox::DestroyForm(); }

    // Worked figures: the form is 89 high with no shown row and grows 16 per row; a line wraps
    // after 30 characters, so 31 or 40 take two rows (89 + 32 = 121). The last but one row has a,
    // b and 61 c's (three rows), five rows in all; \n, \r\n and \r all end a line, and an empty
    // line after its colour takes no row.
    void height_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("height");
        QTest::newRow("one 40-character line") << "0=" + QString(40, u'ж') << 121;
        QTest::newRow("line without =") << "Без цвета" << 89;
        QTest::newRow("30 characters fit one row") << "0=" + QString(30, u'a') << 105;
        QTest::newRow("31 characters take two") << "0=" + QString(31, u'a') << 121;
        QTest::newRow("empty red line adds nothing") << "0=Вопрос\r\n255=" << 105;
        QTest::newRow("rows of every line add up")
            << "0=a\n255=b\r$000E9A0E=" + QString(61, u'c') << 16 * 5 + 89;
        QTest::newRow("empty text") << "" << 89;
    }
    void height() {
        QFETCH(QString, text);
        QFETCH(int, height);
        // A queued answer lets Show return at once, while the form keeps the height it was given
        // for this text.
        MessageBox::setNextAnswer(0);
        MessageBox::Show(nullptr, text, 0, 0);
        QCOMPARE(MessageBox::Form()->height(), height);
    }

    // Each line is "colour=text", the colour decimal or $-prefixed hex, and the lowest byte is
    // red: 255 gives (255, 0, 0) and $00800000 gives (0, 0, 128). The text is trimmed and split at
    // the first '=' only; lines without '=' or whose colour is not a number are dropped, so eight
    // lines show six.
    void colourLines() {
        MessageBox::setNextAnswer(0);
        MessageBox::Show(nullptr,
                         "0=чёрный\n$0=  тоже чёрный  \n255=красный\n$000E9A0E=12\n0=a=b\n"
                         "abc=не число\nБез цвета\n$00800000=синий",
                         0, 0);
        const QList<Line> lines = ShownLines();
        QCOMPARE(lines.size(), 6);
        QCOMPARE(lines[0].text, QString("чёрный"));
        QCOMPARE(lines[0].color, QColor(Qt::black));
        QCOMPARE(lines[1].text, QString("тоже чёрный"));  // trimmed
        QCOMPARE(lines[1].color, QColor(Qt::black));
        QCOMPARE(lines[2].color, QColor(255, 0, 0));
        QCOMPARE(lines[3].text, QString("12"));
        QCOMPARE(lines[3].color, QColor(14, 154, 14));
        QCOMPARE(lines[4].text, QString("a=b"));
        QCOMPARE(lines[4].color, QColor(Qt::black));
        QCOMPARE(lines[5].color, QColor(0, 0, 128));
    }

    void linesAreStackedAndReplacedOnEveryCall() {
        MessageBox::setNextAnswer(0);
        MessageBox::Show(nullptr, "0=один\n0=два\n0=три", 0, 0);
        QCOMPARE(ShownLines().size(), 3);
        // Positions are checked only once the form has been shown and its pending events
        // processed.
        MessageBox::Form()->show();
        QCoreApplication::processEvents();
        const auto labels = ui::LabelLinesOf(MessageBox::Form()->RzPanel1);
        QVERIFY(labels[0]->y() < labels[1]->y());
        QVERIFY(labels[1]->y() < labels[2]->y());
        QCOMPARE(labels[0]->font().pointSize(), 10);
        MessageBox::Form()->hide();
        MessageBox::setNextAnswer(0);
        // A second Show replaces the previous lines rather than adding to them.
        MessageBox::Show(nullptr, "255=одна", 2, 0);
        QCOMPARE(ShownLines().size(), 1);
        QCOMPARE(ShownLines()[0].text, QString("одна"));
    }

    void captionAndGreyTitle() {
        // The window title is the application title as set, and the grey label shows it padded
        // with one space on each side.
        ui::SetApplicationTitle("Vestrel v.1.07.7.3");
        MessageBox::setNextAnswer(0);
        MessageBox::Show(nullptr, "0=x", 1, 0);
        QCOMPARE(MessageBox::Form()->windowTitle(), QString("Vestrel v.1.07.7.3"));
        QCOMPARE(MessageBox::Form()->RzLabel1->text(), QString(" Vestrel v.1.07.7.3 "));
    }

    // Each picture type 0, 1 and 2 must give a non-empty image that differs from the other two.
    void pictures() {
        QImage shown[3];
        for (int t = 0; t < 3; ++t) {
            MessageBox::setNextAnswer(0);
            MessageBox::Show(nullptr, "0=x", t, 0);
            shown[t] = MessageBox::Form()->Image1->pixmap().toImage();
            QVERIFY(!shown[t].isNull());
        }
        QVERIFY(shown[0] != shown[1]);
        QVERIFY(shown[1] != shown[2]);
        QVERIFY(shown[0] != shown[2]);
    }

    // Left to right is read as RzButton3, RzButton1, RzButton2; each answer is what Show returns
    // when the caption in the same position is clicked, so Отчеты answers 2 while Закрыть answers
    // 0.
    void buttonSets_data() {
        QTest::addColumn<int>("BT");
        QTest::addColumn<QStringList>("captions");  // left to right
        QTest::addColumn<QList<int>>("answers");
        QTest::newRow("0") << 0 << QStringList{"Закрыть"} << QList<int>{0};
        QTest::newRow("1") << 1 << QStringList{"Да", "Нет"} << QList<int>{0, 1};
        QTest::newRow("2") << 2 << QStringList{"Отчеты", "Закрыть"} << QList<int>{2, 0};
        QTest::newRow("3") << 3 << QStringList{"Далее >>", "Отмена"} << QList<int>{0, 1};
    }
    void buttonSets() {
        QFETCH(int, BT);
        QFETCH(QStringList, captions);
        QFETCH(QList<int>, answers);
        for (int k = 0; k < captions.size(); ++k) {
            // A real modal run: the button is clicked from inside the box's event loop.
            TMsgBoxForm* f = MessageBox::Form();
            // The timer fires only once Show has entered the box's own loop, so the click ends a
            // genuine modal run; with f as context the timer is dropped if the form is destroyed
            // first.
            QTimer::singleShot(0, f, [f, caption = captions[k]] {
                QList<QPushButton*> visible;
                for (auto* b : {f->RzButton3, f->RzButton1, f->RzButton2})
                    if (b->isVisible()) visible.append(b);
                for (auto* b : visible)
                    if (b->text() == caption) b->click();
            });
            QCOMPARE(MessageBox::Show(nullptr, "0=Вопрос", 1, BT), answers[k]);
            QStringList seen;
            for (auto* b : {f->RzButton3, f->RzButton1, f->RzButton2})
                if (b->isVisibleTo(f)) seen << b->text();
            QCOMPARE(seen, captions);
        }
    }

    // Escape gives the answer of the button that does not go ahead: Закрыть 0, Нет 1, Закрыть 0,
    // Отмена 1.
    void escapeNeverConfirms_data() {
        QTest::addColumn<int>("BT");
        QTest::addColumn<int>("answer");
        QTest::newRow("Закрыть") << 0 << 0;
        QTest::newRow("Да/Нет") << 1 << 1;
        QTest::newRow("Отчеты/Закрыть") << 2 << 0;
        QTest::newRow("Далее/Отмена") << 3 << 1;
    }
    void escapeNeverConfirms() {
        QFETCH(int, BT);
        QFETCH(int, answer);
        TMsgBoxForm* f = MessageBox::Form();
        QTimer::singleShot(0, f, [f] { QTest::keyClick(f, Qt::Key_Escape); });
        QCOMPARE(MessageBox::Show(nullptr, "0=?", 1, BT), answer);
    }

    void aMessageDuringAnOpenBoxGetsItsOwnBox() {
        TMsgBoxForm* f = MessageBox::Form();
        int nestedAnswer = -1;
        QString stillShown;
        // Runs while the outer box waits: the nested Show must leave the outer box's lines in
        // place, and clicking RzButton2, Нет in button set 1, then ends the outer box with 1. Both
        // calls land in the history.
        QTimer::singleShot(0, f, [&] {
            MessageBox::setNextAnswer(0);
            nestedAnswer = MessageBox::Show(nullptr, "255=Ошибка таймера", 2, 0);
            stillShown = ui::LabelLinesOf(f->RzPanel1).value(0)->text();
            f->RzButton2->click();
        });
        QCOMPARE(MessageBox::Show(nullptr, "0=Удалить?", 1, 1), 1);
        QCOMPARE(nestedAnswer, 0);
        QCOMPARE(stillShown, QString("Удалить?"));
        QCOMPARE(MessageBox::History().size(), 2);
    }

    void answerHooksAndHistory() {
        // Queued answers are used first in, first out: 1 then 0. The auto answer then serves later
        // calls, and each call is recorded with its text, button set and answer.
        MessageBox::setNextAnswer(1);
        MessageBox::setNextAnswer(0);
        QCOMPARE(MessageBox::Show(nullptr, "0=first", 1, 1), 1);
        QCOMPARE(MessageBox::Show(nullptr, "0=second", 1, 1), 0);
        MessageBox::setAutoAnswer(2);
        QCOMPARE(MessageBox::Show(nullptr, "0=third", 0, 2), 2);
        QCOMPARE(MessageBox::History().size(), 3);
        QCOMPARE(MessageBox::History()[0].Txt, QString("0=first"));
        QCOMPARE(MessageBox::History()[2].BT, 2);
        QCOMPARE(MessageBox::History()[2].answer, 2);
    }
};

QTEST_MAIN(MessageBoxTest)
#include "MessageBoxTest.moc"
