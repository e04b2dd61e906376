#include "account/workbook/ColumnWidth.h"

#include <QStringView>

#include <algorithm>
#include <cmath>

namespace workbook {

namespace {

// Pixel width of one character of Calibri 11 at 96 dpi, by class. The figures are rounded
// glyph advances; what matters is that a column holds its widest text, not pixel accuracy.
int CharPixels(char32_t c) {
    if (c >= U'0' && c <= U'9') return 7;
    if ((c >= 0x0300 && c <= 0x036F) || c == 0x200B) return 0;  // combining marks, zero width
    if ((c >= 0x1100 && c <= 0x115F) || (c >= 0x2E80 && c <= 0xA4CF) ||
        (c >= 0xAC00 && c <= 0xD7A3) || (c >= 0xF900 && c <= 0xFAFF) ||
        (c >= 0xFE30 && c <= 0xFE4F) || (c >= 0xFF00 && c <= 0xFF60) ||
        (c >= 0xFFE0 && c <= 0xFFE6) || c >= 0x1F300) {
        return 15;  // double-width East Asian signs and pictographs
    }
    switch (c) {
        case U' ':
        case U'i':
        case U'l':
        case U'I':
        case U'j':
        case U'.':
        case U',':
        case U':':
        case U';':
        case U'\'':
        case U'!':
        case U'|':
        case U'`':
        case U'і':
        case U'ї':
            return 3;
        case U'f':
        case U'r':
        case U't':
        case U'(':
        case U')':
        case U'[':
        case U']':
        case U'{':
        case U'}':
        case U'-':
        case U'/':
        case U'\\':
        case U'"':
            return 4;
        case U's':
        case U'c':
        case U'z':
        case U'J':
        case U'г':
            return 5;
        case U'm':
        case U'ш':
        case U'щ':
        case U'ж':
        case U'ы':
        case U'ю':
        case U'м':
        case U'%':
            return 10;
        case U'w':
        case U'ф':
            return 9;
        case U'M':
        case U'Ж':
        case U'Ш':
        case U'Щ':
        case U'Ю':
        case U'Ы':
        case U'Ф':
        case U'М':
        case U'@':
            return 12;
        case U'W':
            return 13;
        default:
            break;
    }
    if ((c >= U'A' && c <= U'Z') || (c >= 0x0410 && c <= 0x042F) || c == U'Ё') return 8;
    return 7;  // lower-case letters and the rest
}

// Widest line of the text; "\r" counts for nothing.
int WidestLinePixels(QStringView text) {
    int widest = 0;
    int pixels = 0;
    const qsizetype n = text.size();
    for (qsizetype i = 0; i < n; ++i) {
        const char16_t u = text[i].unicode();
        if (u == u'\n') {
            widest = std::max(widest, pixels);
            pixels = 0;
            continue;
        }
        if (u == u'\r') continue;
        char32_t c = u;
        if (QChar::isHighSurrogate(u) && i + 1 < n &&
            QChar::isLowSurrogate(text[i + 1].unicode())) {
            c = QChar::surrogateToUcs4(u, text[i + 1].unicode());
            ++i;
        }
        pixels += CharPixels(c);
    }
    return std::max(widest, pixels);
}

}  // namespace

int TextPixels(const QString& text, bool bold) {
    const int widest = WidestLinePixels(text);
    // Bold glyphs of Calibri are about 7 % wider.
    return bold ? widest + (widest + 13) / 14 : widest;
}

double FittedWidth(const QString& text, bool bold) {
    const int pixels = TextPixels(text, bold);
    if (pixels == 0) return 0;
    // A column of width w is trunc(7w + 0.5) + 5 pixels wide; the fitted column leaves the text
    // 7 pixels of margin in all. Rounded up to hundredths, so the text never gets cut.
    const double width = std::ceil((pixels + 2) * 100.0 / 7.0) / 100.0;
    return std::min(width, kMaxColumnWidth);
}

QString GeneralNumberText(double value) {
    if (std::isfinite(value) && value == std::trunc(value) && std::fabs(value) < 1e15) {
        return QString::number(static_cast<qint64>(value));
    }
    return QString::number(value, 'g', 10);
}

}  // namespace workbook
