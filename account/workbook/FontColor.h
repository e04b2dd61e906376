#pragma once
// Font colours as the program writes them (32-bit $00BBGGRR: 255 is red, $00008000 green) and
// as the workbook file stores them (0xRRGGBB).
#include <cstdint>

namespace workbook {

inline constexpr int kBlack = 0x00000000;
inline constexpr int kRed = 0x000000FF;
inline constexpr int kGreen = 0x00008000;

// $00BBGGRR -> 0xRRGGBB; the top byte is ignored.
constexpr std::uint32_t RgbFromTColor(int bgr) {
    const auto v = static_cast<std::uint32_t>(bgr);
    return ((v & 0xFFu) << 16) | (v & 0xFF00u) | ((v >> 16) & 0xFFu);
}

}  // namespace workbook
