#pragma once
// Colours as the program's texts write them: a 32-bit value $00BBGGRR (blue, green, red
// bytes from high to low), e.g. 255 red, $000E9A0E green, $00800000 navy.
#include <QColor>

namespace ui {

// "No colour" (a transparent background).
inline constexpr int kColorNone = 0x1FFFFFFF;

// $00BBGGRR -> QColor. kColorNone gives an invalid QColor; the top byte is otherwise ignored.
QColor FromTColor(int bgr);
// QColor -> $00BBGGRR (an invalid colour gives kColorNone).
int ToTColor(const QColor& c);

}  // namespace ui
