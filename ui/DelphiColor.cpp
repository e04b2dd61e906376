/*
 * Converts by shifting bytes; for example $000E9A0E gives red 0x0E, green 0x9A, blue 0x0E.
 */
#include "ui/DelphiColor.h"

namespace ui {

QColor FromTColor(int bgr) {
    if (bgr == kColorNone) return QColor();
    return QColor(bgr & 0xFF, (bgr >> 8) & 0xFF, (bgr >> 16) & 0xFF);
}

int ToTColor(const QColor& c) {
    if (!c.isValid()) return kColorNone;
    return c.red() | (c.green() << 8) | (c.blue() << 16);
}

}  // namespace ui
