/*
 * Shows the program's modal message box. One shared TMsgBoxForm is created on first use and kept
 * behind a guarded static pointer. Each call refills it with the parsed text lines, caption, icon,
 * a height capped to the screen, and a button set. A temporary second form is used when the shared
 * one is already visible. The static Hooks record either supplies the answer without running the
 * dialog or leaves Show() to block in exec(), and every call is appended to a bounded history.
 */
#include "ui/MessageBox.h"

#include <QApplication>
#include <QGuiApplication>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QQueue>
#include <QScreen>
#include <QWindow>

#include <memory>

#include "model/TextRules.h"
#include "ui/DelphiColor.h"
#include "ui/Desktop.h"
#include "ui/IconList.h"
#include "ui/LabelLines.h"
#include "ui/MessageText.h"
#include "ui/TMsgBoxForm.h"

namespace ui {

namespace {

// Function-local static, so the pointer exists before first use. QPointer reads as null once the
// form is deleted (by DestroyForm or at quit), which is what makes Form() build a new one.
QPointer<TMsgBoxForm>& FormSlot() {
    static QPointer<TMsgBoxForm> form;
    return form;
}

struct Hooks {
    // Consumed one per Show(), oldest first; a queued answer takes precedence over `automatic`.
    QQueue<int> next;
    // -1 means none. Any value of 0 or more is returned by every Show() while the queue is empty.
    int automatic = -1;
    QList<MessageBox::Shown> history;
};

Hooks& TheHooks() {
    static Hooks h;
    return h;
}

// Resets to the one-button layout first, because the form is reused and an earlier call may have
// shown buttons 2 and 3 or renamed button 1. Each case then changes only what differs, and an
// unknown BT falls to the default one-button layout.
void ApplyButtons(TMsgBoxForm* f, int BT) {
    f->RzButton2->hide();
    f->RzButton3->hide();
    f->RzButton1->setText(QStringLiteral("Закрыть"));
    switch (BT) {
        case 1:
            f->RzButton1->setText(QStringLiteral("Да"));
            f->RzButton2->setText(QStringLiteral("Нет"));
            f->RzButton2->show();
            break;
        case 2:
            f->RzButton3->show();
            break;
        case 3:
            f->RzButton1->setText(QStringLiteral("Далее >>"));
            f->RzButton2->setText(QStringLiteral("Отмена"));
            f->RzButton2->show();
            break;
        default:
            break;
    }
}

// A message taller than the screen keeps its rule height up to the screen's height; the text
// area scrolls for the rest.
int CappedHeight(int height, QWidget* parent) {
    QScreen* screen = parent ? parent->screen() : QGuiApplication::primaryScreen();
    if (!screen) return height;
    // The floor of 89 is the rule height of an empty text. For example, a 900-pixel rule height on
    // a screen with 600 available gives min(900, max(89, 560)) = 560.
    return std::min(height, std::max(89, screen->availableGeometry().height() - 40));
}

}  // namespace

TMsgBoxForm* MessageBox::Form() {
    QPointer<TMsgBoxForm>& form = FormSlot();
    if (!form) {
        // Parentless so it can outlive every window. deleteLater on aboutToQuit destroys it before
        // the application object goes away.
        form = new TMsgBoxForm;
        QObject::connect(qApp, &QCoreApplication::aboutToQuit, form.data(), &QObject::deleteLater);
    }
    return form;
}

// Deleting a null pointer does nothing, so a second call has no effect. The QPointer clears itself
// on deletion.
void MessageBox::DestroyForm() { delete FormSlot().data(); }

int MessageBox::Show(QWidget* parent, const QString& Txt, int T, int BT) {
    TMsgBoxForm* f = Form();
    // A message that arrives while the box is open (a timer's result during a question)
    // gets a box of its own instead of overwriting the open one.
    std::unique_ptr<TMsgBoxForm> nested;
    if (f->isVisible()) {
        nested = std::make_unique<TMsgBoxForm>();
        f = nested.get();
    }
    // Parsed once and used twice. The height rule counts every line, shown or not, while labels
    // are made only for shown lines.
    const QList<MessageLine> lines = ParseMessageText(Txt);
    const QString title = ApplicationTitle();
    f->setWindowTitle(title);
    f->RzLabel1->setText(QStringLiteral(" ") + title + QStringLiteral(" "));
    f->setFixedHeight(CappedHeight(MessageBoxHeight(lines), parent));
    FreeChildControls(f->RzPanel1);
    f->Image1->setPixmap(IconList::MessageIcons().Pixmap(T, 32));
    ApplyButtons(f, BT);

    // `top` carries the y position from one AddLabelLine call to the next, starting at 1.
    int top = 1;
    for (const MessageLine& m : lines) {
        if (!m.shown) continue;
        LineLabel* label = nullptr;
        top = AddLabelLine(f->RzPanel1, text::Trim(m.text), Regular, QColor(), FromTColor(m.color),
                           f->TextWidth(), 1, top, &label);
        // No label was produced for this line, so it is neither resized nor appended.
        if (!label) continue;
        QFont font = label->font();
        font.setPointSize(10);
        label->setFont(font);
        FitHeightToText(label);
        f->AppendLine(label);
    }

    Hooks& h = TheHooks();
    int answer;
    // Either hook skips exec(), so the form is filled but never waits for a click.
    if (!h.next.isEmpty() || h.automatic >= 0) {
        answer = !h.next.isEmpty() ? h.next.dequeue() : h.automatic;
        f->SetAnswer(answer);
    } else {
        // Kept above the window it speaks for (the box itself has no parent: it is reused
        // by every window and must outlive each of them).
        QWidget* owner = parent ? parent->window() : QApplication::activeWindow();
        if (owner && owner != f) {
            // winId() forces the native window to exist, so windowHandle() is non-null and the
            // transient parent can be set before exec() shows the box.
            f->winId();
            if (f->windowHandle() && owner->windowHandle())
                f->windowHandle()->setTransientParent(owner->windowHandle());
            const QRect og = owner->frameGeometry();
            // Centred on the owner's frame. An owner centred at (500,400) and a 300x200 box give a
            // top-left of (350,300).
            f->move(og.center() - QPoint(f->width() / 2, f->height() / 2));
        }
        f->RzButton1->setFocus();
        f->exec();
        answer = f->Answer();
    }
    h.history.append({Txt, T, BT, answer});
    constexpr int kHistoryKept = 1000;
    // At most one entry is added per call, so dropping the first keeps the last 1000 once the
    // limit is passed.
    if (h.history.size() > kHistoryKept) h.history.removeFirst();
    return answer;
}

void MessageBox::setNextAnswer(int answer) { TheHooks().next.enqueue(answer); }
void MessageBox::setAutoAnswer(int answer) { TheHooks().automatic = answer; }
// Back to the interactive default: an empty queue and no automatic answer.
void MessageBox::clearAnswers() {
    TheHooks().next.clear();
    TheHooks().automatic = -1;
}
const QList<MessageBox::Shown>& MessageBox::History() { return TheHooks().history; }
void MessageBox::ClearHistory() { TheHooks().history.clear(); }

}  // namespace ui
