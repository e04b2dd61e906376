/*
 * Turns message text into coloured lines and derives the box height from their text lengths.
 * MessageBox::Show calls ParseMessageText and passes the result to MessageBoxHeight.
 */
#include "ui/MessageText.h"

#include "model/Numbers.h"
#include "model/TextRules.h"

namespace ui {

QList<MessageLine> ParseMessageText(const QString& Txt) {
    QList<MessageLine> result;
    for (const QString& line : text::SplitLines(Txt)) {
        MessageLine m;
        const text::NameValue nv = text::SplitNameValue(line);
        if (nv.hasEquals) {
            m.text = nv.value;
            // `shown` is the success flag of the integer parse, so a non-numeric colour keeps its
            // text but hides the line.
            m.shown = numbers::TextToInt(nv.name, &m.color);
        }
        result.append(m);
    }
    return result;
}

int MessageBoxHeight(const QList<MessageLine>& lines) {
    constexpr int kCharsPerRow = 30;
    int rows = 0;
    for (const MessageLine& m : lines)
        rows += (static_cast<int>(m.text.size()) + kCharsPerRow - 1) / kCharsPerRow;
    return 16 * rows + 89;
}

}  // namespace ui
