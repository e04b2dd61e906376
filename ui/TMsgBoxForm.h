#pragma once
// The program's one message box window. MessageBox (MessageBox.h) fills and shows it; the
// controls keep their original names as object names so tests and callers can find them:
//   Image1    the picture (information, question, error)
//   RzPanel1  the text area: one label per shown line, stacked from the top
//   RzLabel1  the small grey title in the bottom frame
//   RzButton1 answer 0 ("Закрыть", "Да" or "Далее >>"), RzButton2 answer 1 ("Нет",
//   "Отмена"), RzButton3 answer 2 ("Отчеты"); left to right: RzButton3, RzButton1, RzButton2.
#include <QDialog>

class QLabel;
class QPushButton;
class QScrollArea;
class QVBoxLayout;

class TMsgBoxForm : public QDialog {
    Q_OBJECT
public:
    explicit TMsgBoxForm(QWidget* parent = nullptr);

    QLabel* Image1 = nullptr;
    QWidget* RzPanel1 = nullptr;
    QLabel* RzLabel1 = nullptr;
    QPushButton* RzButton1 = nullptr;
    QPushButton* RzButton2 = nullptr;
    QPushButton* RzButton3 = nullptr;

    // The answer of the button that closed the box last.
    int Answer() const { return answer_; }
    void SetAnswer(int a) { answer_ = a; }
    // Stacks a line label under the lines before it in the text area.
    void AppendLine(QWidget* label);
    // The width lines are given in the text area.
    int TextWidth() const;

protected:
    // Closing without a button (Escape) answers as the rightmost button does: "Нет",
    // "Отмена" or "Закрыть", never a confirmation.
    void reject() override;

private:
    void Finish(int answer);
    QScrollArea* scroll_ = nullptr;
    QVBoxLayout* lines_ = nullptr;
    int answer_ = 0;
};
