/*
 * Cleans message-editor text while keeping the caret on the same character, inserts macro
 * placeholders at a line and column, and measures text into the counts and captions the editor
 * shows. Cleaner carries the text and caret through each stage.
 */
#include "messaging/EditorCounter.h"

#include <algorithm>

#include "messaging/Segments.h"
#include "model/TextRules.h"

namespace messaging {

namespace {

// Drops characters and shrinks blank pairs while tracking how many removed characters lay
// before the caret. Each stage is one left-to-right pass, as a plain replace-all would do.
struct Cleaner {
    QString t;
    int caret;

    template <class Keep>
    void Pass(Keep keep) {
        QString out;
        out.reserve(t.size());
        int newCaret = caret;
        for (qsizetype i = 0; i < t.size(); ++i) {
            if (keep(i)) {
                out += t[i];
            } else if (i < caret) {
                --newCaret;
            }
        }
        t = out;
        caret = newCaret;
    }

    void ShrinkBlankPairs() {
        // "  " -> " ": non-overlapping pairs from the left; the second blank of a pair goes.
        QString out;
        out.reserve(t.size());
        int newCaret = caret;
        for (qsizetype i = 0; i < t.size(); ++i) {
            out += t[i];
            if (t[i] == u' ' && i + 1 < t.size() && t[i + 1] == u' ') {
                // The dropped blank sits at i + 1, so the caret moves back only when that blank
                // lies before it.
                if (i + 1 < caret) --newCaret;
                ++i;
            }
        }
        t = out;
        caret = newCaret;
    }
};

}  // namespace

QString CleanEditorText(const QString& text, int* caret) {
    Cleaner c{text, caret ? std::clamp(*caret, 0, static_cast<int>(text.size())) : 0};
    c.Pass([&](qsizetype i) { return c.t[i] != u'"' && c.t[i] != u'\n' && c.t[i] != u'\r'; });
    c.t.replace(u'\t', u' ');
    // Tabs are already blanks here, so they merge with their neighbours; two passes bring runs of
    // up to four blanks down to one, four becoming two and then one.
    c.ShrinkBlankPairs();
    c.ShrinkBlankPairs();
    if (caret) *caret = c.caret;
    return c.t;
}

QString MacroButtonText(int tag) {
    static const char16_t* const kText[] = {u" %F ", u" %I ", u" %O ", u" %FIO ", u" %D "};
    return tag >= 1 && tag <= 5 ? QString::fromUtf16(kText[tag - 1]) : QString();
}

QString InsertMacro(const QString& text, int line, int column, int tag, int* caret) {
    const QString insert = MacroButtonText(tag);
    const qsizetype firstLine = text::SplitLines(text).value(0).size();
    const qsizetype offset =
        std::clamp<qsizetype>(qsizetype(line) * firstLine + column, 0, text.size());
    if (caret) *caret = static_cast<int>(offset + std::max<qsizetype>(insert.size() - 1, 0));
    QString out = text;
    out.insert(offset, insert);
    return out;
}

EditorCounter MeasureEditorText(const QString& text, const TMailing* M) {
    EditorCounter r;
    r.Length = CalculateMesLength(text, M, r.Count, r.Size);
    // CalculateMesLength fills Count and Size: with Size 70, Count 2 and Length 100, Rest is 40.
    r.Rest = r.Size * r.Count - r.Length;
    const QString L = QString::number(r.Length), C = QString::number(r.Count),
                  R = QString::number(r.Rest);
    r.Caption = QStringLiteral(" Текст сообщения (") + L + u'/' + R + QStringLiteral(" симв. ") +
                C + QStringLiteral(" СМС): ");
    r.Hint = text + QStringLiteral(" ( длина:") + L + QStringLiteral(" симв. ") + C +
             QStringLiteral(" СМС, осталось ") + R + QStringLiteral(" симв. до конца сегмента)");
    r.StoredText = text::Trim(text);
    r.Filled = !r.StoredText.isEmpty();
    return r;
}

}  // namespace messaging
