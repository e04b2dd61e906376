#pragma once
// Show(): every confirmation, warning and result of the program goes through here (the main
// window's MMessageBox calls it). Main thread only.
//
// The text is lines of a colour, "=" and the text (see MessageText.h): "0=..." black,
// "255=..." red, "$000E9A0E=..." green; a line whose colour is not an integer is skipped.
// Picture T: 0 information, 1 question, 2 error. Button set BT and the answers:
//   0 "Закрыть" -> 0;  1 "Да" 0 / "Нет" 1;  2 "Отчеты" 2 / "Закрыть" 0;
//   3 "Далее >>" 0 / "Отмена" 1.
// Closing the box with Escape answers as its rightmost button.
//
// Tests drive modal flows without blocking: setNextAnswer() queues answers; while one is
// queued Show() fills the box exactly as for the user (caption, height, lines, buttons) but
// returns the queued answer instead of waiting. History() records the boxes shown (the last
// thousand). A message that arrives while the box is open is shown in a second box.
#include <QList>
#include <QString>

class QWidget;
class TMsgBoxForm;

namespace ui {

class MessageBox {
public:
    // Fills the one message box with Txt, picture T and button set BT, shows it modally over
    // `parent` (may be null) and returns the answer of the button that closed it.
    static int Show(QWidget* parent, const QString& Txt, int T, int BT);

    // The box, created on first use and reused for every message. The caption is the
    // application title (ui::ApplicationTitle()).
    static TMsgBoxForm* Form();
    // Destroys the box (at exit; tests). The next Show() creates a new one.
    static void DestroyForm();

    // Test hooks. Queued answers are used first, in order; then the automatic answer when one
    // is set (-1: none, the box waits for the user).
    static void setNextAnswer(int answer);
    static void setAutoAnswer(int answer);
    static void clearAnswers();

    struct Shown {
        QString Txt;
        int T = 0;
        int BT = 0;
        int answer = 0;
    };
    static const QList<Shown>& History();
    static void ClearHistory();
};

// The same in the argument order of the main window's MMessageBox(T, BT, Txt).
inline int MMessageBox(QWidget* parent, int T, int BT, const QString& Txt) {
    return MessageBox::Show(parent, Txt, T, BT);
}

}  // namespace ui
