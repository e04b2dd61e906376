#pragma once
// Lines of text stacked in a container: the building block of the message box text area and
// of the information panels. Main thread only.
#include <QColor>
#include <QLabel>
#include <QList>
#include <QString>

namespace ui {

// Font style flags of a line (combine with |).
enum FontStyle : int { Regular = 0, Bold = 1, Italic = 2, Underline = 4, StrikeOut = 8 };

// One line: a word-wrapped label with tag -1. It emits clicked() on a left click, so a line
// can act as a link (the information panels' group lines); give it the hand cursor then.
class LineLabel : public QLabel {
    Q_OBJECT
public:
    explicit LineLabel(QWidget* parent = nullptr);

signals:
    void clicked();

protected:
    void mousePressEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;

private:
    bool pressed_ = false;
};

// Adds one line to `container` (for a QScrollArea, to its content widget, which then grows to
// hold the line): a LineLabel at (left, top), `width` wide, word-wrapped, in `style`, font
// colour `fontColor`, background `background` (an invalid QColor: none, transparent), its
// height fitted to the wrapped text. Returns the top for the next line: the label's top plus
// its height plus 3. When `created` is given it receives the label (owned by the container).
// With no container nothing is added and `top` is returned.
int AddLabelLine(QWidget* container, const QString& text, int style, const QColor& background,
                 const QColor& fontColor, int width, int left, int top,
                 LineLabel** created = nullptr);

// Removes every control placed in `container` (the content widget of a QScrollArea). They
// leave the container at once and are destroyed when control returns to the event loop, so
// this is safe from inside a click handler of one of the lines.
void FreeChildControls(QWidget* container);

// The lines of `container` in the order they were added.
QList<LineLabel*> LabelLinesOf(QWidget* container);

// Sizes a label's height to its wrapped text at its current width (keeps top and left).
void FitHeightToText(QLabel* label);

}  // namespace ui
