#include "ui/MessageText.h"

#include "model/Numbers.h"
#include "model/TextRules.h"

namespace ui {

QList<MessageLine> ParseMessageText(const QString& Txt) {
    QList<MessageLine> result;
    for (const QString& line : text::SplitLines(Txt)) {
        MessageLine m;
        const int eq = line.indexOf(u'=');
        if (eq >= 0) {
            m.text = line.mid(eq + 1);
            m.shown = numbers::TextToInt(line.left(eq), &m.color);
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
