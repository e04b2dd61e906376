// Input: the ten bytes of an 80-bit extended. Every value must give an amount in words or its
// formatted text, without a fault.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include "libs/sumwords/SumWords.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 10) return 0;
    long double value = 0;
    std::memcpy(&value, data, 10);
    char16_t* r = nullptr;
    RealToRouble(&r, value);
    const std::u16string text(wide::View(r));
    wide::Free(r);
    if (text.empty()) std::abort();
    return 0;
}
