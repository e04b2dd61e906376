/*
 * The exported E12 codec calls. e12_v78 encodes, e12_v01 decodes, and Load turns a text into CR LF
 * lines, decoding it first when it starts with "E12". Each one gets its shift from the key and
 * divisor through e12::Shift, and maps a failed shift or any std::exception to "Error". e12_v78
 * and Load also rewrite a three-line Windows-1251 log in the current folder. Every export stores
 * its result through wide::Assign as its last step.
 */
#include "libs/textseal/TextSeal.h"

#include <cstdio>
#include <exception>
#include <optional>
#include <string>

#include "libs/common/Cp1251Table.h"
#include "libs/common/E12Codec.h"
#include "libs/common/TextLines.h"

namespace {

constexpr std::u16string_view kError = u"Error";
constexpr std::u16string_view kCrLf = u"\r\n";

// Arguments are copied first: a caller may pass its result variable as an argument too.
std::u16string Copy(const char16_t* s) { return std::u16string(wide::View(s)); }

// to_string gives only ASCII digits and '-', so widening one char at a time is exact: -7 gives
// u"-7".
std::u16string DecimalText(std::int32_t d) {
    const std::string digits = std::to_string(d);
    return std::u16string(digits.begin(), digits.end());
}

// The three-line log of a call, replacing any earlier file; a failed write is ignored.
void WriteLog(const char* fileName, std::u16string_view key, std::int32_t d,
              std::u16string_view input) {
    // The layout is key, divisor and input, each ended by CR LF. "wb" keeps the CR LF bytes as
    // they are.
    std::u16string text;
    text.append(key).append(kCrLf).append(DecimalText(d)).append(kCrLf);
    text.append(input).append(kCrLf);
    const std::string bytes = cp1251::EncodeUtf16(text);
    if (std::FILE* f = std::fopen(fileName, "wb")) {
        std::fwrite(bytes.data(), 1, bytes.size(), f);
        std::fclose(f);
    }
}

// No shift means the key and divisor give none. The callers turn that into "Error".
std::optional<std::u16string> Encode(std::u16string_view key, std::u16string_view text,
                                     std::int32_t d) {
    const std::optional<int> k = e12::Shift(key, d);
    if (!k) return std::nullopt;
    return e12::EncodeWithShift(text, *k);
}

std::optional<std::u16string> Decode(std::u16string_view key, std::u16string_view text,
                                     std::int32_t d) {
    const std::optional<int> k = e12::Shift(key, d);
    if (!k) return std::nullopt;
    return e12::DecodeWithShift(text, *k);
}

// A text not starting with "E12" only has its line breaks made CR LF: "a\nb" gives "a\r\nb\r\n".
// An empty text gives an empty result.
std::u16string LoadText(std::u16string_view source, std::u16string_view key, std::int32_t d) {
    std::vector<std::u16string_view> lines = text::LinesOf(source);
    // Declared before the decoding so it outlives `lines`, which point into it once decoded.
    std::u16string decoded;  // owns what `lines` point into once decoded
    if (!lines.empty() && lines.front().starts_with(u"E12")) {
        // The lines are decoded joined by CR LF, without a break after the last one: a final
        // break, moved up by a large shift, would no longer be trimmed and would add two
        // stray characters to the text.
        std::u16string joined;
        for (std::size_t i = 0; i < lines.size(); ++i) {
            if (i) joined.append(kCrLf);
            joined.append(lines[i]);
        }
        std::optional<std::u16string> plain = Decode(key, joined, d);
        // A failed decode yields one "Error" line, in the same CR LF form as a normal result.
        if (!plain) return std::u16string(kError).append(kCrLf);
        decoded = std::move(*plain);
        lines = text::LinesOf(decoded);
    }
    std::u16string out;
    for (std::u16string_view line : lines) out.append(line).append(kCrLf);
    return out;
}

}  // namespace

VESTREL_EXPORT void e12_v78(char16_t** result, const char16_t* a, const char16_t* b,
                            std::int32_t d) {
    // Declared outside the try, so the log after the catch still gets whatever was copied before a
    // failure.
    std::u16string key, text, out;
    try {
        key = Copy(a);
        text = Copy(b);
        out = Encode(key, text, d).value_or(std::u16string(kError));
    } catch (const std::exception&) {
        out = kError;
    }
    // The log is written on failure as well.
    WriteLog("dll_log_1.txt", key, d, text);
    wide::Assign(result, out);
}

VESTREL_EXPORT void e12_v01(char16_t** result, const char16_t* a, const char16_t* b,
                            std::int32_t d) {
    std::u16string out;
    try {
        // The views are read straight from the arguments. Decode has built its own result before
        // Assign frees the previous *result.
        out = Decode(wide::View(a), wide::View(b), d).value_or(std::u16string(kError));
    } catch (const std::exception&) {
        out = kError;
    }
    wide::Assign(result, out);
}

VESTREL_EXPORT void Load(char16_t** result, const char16_t* FN, const char16_t* AppTitle,
                         std::int32_t d) {
    std::u16string source, key, out;
    try {
        source = Copy(FN);
        key = Copy(AppTitle);
        out = LoadText(source, key, d);
    } catch (const std::exception&) {
        // An exception gives the same "Error" line as a failed decode.
        out = std::u16string(kError).append(kCrLf);
    }
    // The key goes first, then the divisor, then the whole source text.
    WriteLog("dll_log.txt", key, d, source);
    wide::Assign(result, out);
}

VESTREL_EXPORT void About(char16_t** result) {
    wide::Assign(result,
                 u"SE12 Support DLL\r\n"
                 u"List of functions supported:\r\n"
                 u"Decode from E12: e12_v01(a,b:String;d:Integer):String\r\n"
                 u"Encode to E12: e12_v78(a,b:String;d:Integer):String\r\n"
                 u"Load from file with E12: Load(FN,AppTitle:String;d:Integer):String\r\n");
}

VESTREL_EXPORT void DllInfo(char16_t** result) { wide::Assign(result, u"SE12 (DLL v.1.1)"); }
