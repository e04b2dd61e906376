// The SMS editor's live counter on a 100 000-recipient mailing: key presses sent to the real
// editor of the mailings section (clean-up, measuring with the widest inserts, caption, hint,
// stored text; the send button follows once typing pauses), each followed by the events it
// posts. Target: under 20 ms per keystroke. Run: QT_QPA_PLATFORM=offscreen
// bench/bench_mailing_editor [recipients] [keys]
#include <QApplication>
#include <QElapsedTimer>
#include <QKeyEvent>

#include <algorithm>
#include <cstdio>
#include <vector>

#include "messaging/forms/MailingsPage.h"
#include "model/TSession.h"
#include "tests/support/TestShell.h"
#include "ui/ProgressPanel.h"

namespace {

void Key(QWidget* w, QChar c) {
    QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
    QKeyEvent release(QEvent::KeyRelease, 0, Qt::NoModifier, QString(c));
    QApplication::sendEvent(w, &press);
    QApplication::sendEvent(w, &release);
    QApplication::processEvents();
}

}  // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    const int recipients = argc > 1 ? std::max(1, atoi(argv[1])) : 100000;
    const int keys = argc > 2 ? std::max(1, atoi(argv[2])) : 200;

    TSession session;
    session.Login = QStringLiteral("user");
    session.Pswd = QStringLiteral("secret");
    session.Balance = QStringLiteral("10000000");
    session.Signs.Add(QStringLiteral("SHOP"));
    session.Mailings.push_back(std::make_unique<TMailing>());
    TMailing& mailing = *session.Mailings.back();
    mailing.Name = QStringLiteral("Большая");
    mailing.Sign = QStringLiteral("SHOP");
    // A text that uses every insert, so each keystroke walks the recipients once per macro.
    mailing.Text = QStringLiteral("%FIO, %I %O, %F: скидка до %D");
    mailing.Contacts.reserve(static_cast<std::size_t>(recipients));
    for (int i = 0; i < recipients; ++i) {
        auto c = std::make_shared<TContact>();
        c->Phon = QStringLiteral("+79%1").arg(i, 9, 10, QLatin1Char('0'));
        c->LName = QStringLiteral("Иванов%1").arg(i % 97);
        c->FName = QStringLiteral("Пётр%1").arg(i % 1000);
        c->MName = QStringLiteral("Сергеевич");
        c->BDate = 30000 + i % 5000;
        mailing.Contacts.push_back(std::move(c));
    }

    testsupport::TestShell shell{session, {.silentMessages = true, .windowless = true}};
    MailingsPage page(session, shell);
    page.resize(1100, 700);
    page.show();
    emit shell.events.signaturesChanged();
    emit shell.events.mailingsChanged();
    QApplication::processEvents();

    QPlainTextEdit* editor = page.SmsPage()->RzMemo1;
    editor->setFocus();
    editor->moveCursor(QTextCursor::End);
    const QString typed = QStringLiteral(" Ждём вас в магазине каждый день!");
    std::vector<double> ms;
    ms.reserve(static_cast<std::size_t>(keys));
    QElapsedTimer t;
    for (int k = 0; k < keys; ++k) {
        t.start();
        Key(editor, typed[k % typed.size()]);
        ms.push_back(static_cast<double>(t.nsecsElapsed()) / 1e6);
    }
    std::sort(ms.begin(), ms.end());
    double sum = 0;
    for (double v : ms) sum += v;
    std::printf(
        "%d recipients, %d keystrokes: mean %.2f ms, median %.2f ms, max %.2f ms per "
        "keystroke (target < 20 ms)\n",
        recipients, keys, sum / keys, ms[ms.size() / 2], ms.back());
    // Once typing pauses the send button follows: its check walks every recipient once per
    // insert of the text.
    t.start();
    page.CheckSendMailingBtnStatus();
    std::printf("send button check after the pause: %.2f ms\n",
                static_cast<double>(t.nsecsElapsed()) / 1e6);
    std::printf("caption:%s\n", qPrintable(page.SmsPage()->RzGroupBox6->title()));
    return ms[ms.size() / 2] < 20.0 ? 0 : 1;
}
