// Input: a 32-bit divisor, then UTF-16 units: the key up to the first U+0000, the text after
// it. Every export must answer without a fault, and decoding must undo encoding.
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>

#include "libs/textseal/TextSeal.h"

namespace {

std::u16string Take(char16_t* s) {
    std::u16string text(wide::View(s));
    wide::Free(s);
    return text;
}

bool IsBlank(char16_t c) { return c <= u' '; }

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    // The exports write their logs into the current folder: a folder of the run's own, removed
    // at the end.
    static char folder[] = "/tmp/textseal_fuzz_XXXXXX";
    if (!mkdtemp(folder) || chdir(folder) != 0) std::abort();
    std::atexit([] { std::filesystem::remove_all(folder); });
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 4) return 0;
    std::int32_t d;
    std::memcpy(&d, data, 4);
    std::u16string units((size - 4) / 2, u'\0');
    std::memcpy(units.data(), data + 4, units.size() * 2);
    const std::size_t split = units.find(u'\0');
    const std::u16string key = units.substr(0, split);
    const std::u16string text = split == std::u16string::npos ? u"" : units.substr(split + 1);

    char16_t* k = wide::Alloc(key);
    char16_t* t = wide::Alloc(text);
    char16_t* r = nullptr;
    e12_v78(&r, k, t, d);
    const std::u16string encoded = Take(r);
    r = nullptr;
    char16_t* e = wide::Alloc(encoded);
    e12_v01(&r, k, e, d);
    const std::u16string decoded = Take(r);
    r = nullptr;
    Load(&r, t, k, d);
    Take(r);
    r = nullptr;
    Load(&r, e, k, d);
    Take(r);
    wide::Free(k);
    wide::Free(t);
    wide::Free(e);

    // Decoding gives the text back when nothing of it was lost: no blanks at its ends (they are
    // trimmed) and no "E12" in its encoded body (every one is removed).
    if (d != 0 && !text.empty() && !IsBlank(text.front()) && !IsBlank(text.back()) &&
        encoded.find(u"E12", 3) == std::u16string::npos && encoded.size() == text.size() + 3 &&
        decoded != text)
        std::abort();
    return 0;
}
