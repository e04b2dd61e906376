#pragma once
// The wide-string ABI of every text that crosses a shared-library boundary.
//
// A wide string is a pointer to UTF-16 code units. In front of the first unit sits a 32-bit
// byte count (not counting the terminator); after the last unit sits a zero unit. The block
// comes from malloc, so whichever side of the boundary frees it uses the same allocator.
//
// Results travel through an out argument that comes first (char16_t** result): the callee
// frees what was there and stores a new string, which the caller then owns and frees with
// WideFree. A null pointer is a valid empty string.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>

// Declares an export of a library in Dll/: a C name, visible although the libraries are built
// with hidden symbols by default.
#define VESTREL_EXPORT extern "C" __attribute__((visibility("default")))

namespace wide {

inline char16_t* Alloc(std::u16string_view text) {
    const std::uint32_t bytes = static_cast<std::uint32_t>(text.size() * sizeof(char16_t));
    auto* block = static_cast<unsigned char*>(std::malloc(sizeof(std::uint32_t) + bytes + 2));
    if (!block) return nullptr;
    std::memcpy(block, &bytes, sizeof bytes);
    auto* units = reinterpret_cast<char16_t*>(block + sizeof(std::uint32_t));
    if (bytes) std::memcpy(units, text.data(), bytes);
    units[text.size()] = u'\0';
    return units;
}

inline void Free(char16_t* s) {
    if (s) std::free(reinterpret_cast<unsigned char*>(s) - sizeof(std::uint32_t));
}

// Number of code units, read from the length prefix (so embedded zeros are kept).
inline std::size_t Length(const char16_t* s) {
    if (!s) return 0;
    std::uint32_t bytes;
    std::memcpy(&bytes, reinterpret_cast<const unsigned char*>(s) - sizeof bytes, sizeof bytes);
    return bytes / sizeof(char16_t);
}

inline std::u16string_view View(const char16_t* s) { return {s ? s : u"", Length(s)}; }

// Replaces *result with a fresh copy of text, freeing what was there.
inline void Assign(char16_t** result, std::u16string_view text) {
    if (!result) return;
    char16_t* fresh = Alloc(text);
    Free(*result);
    *result = fresh;
}

std::u16string FromUtf8(std::string_view utf8);
std::string ToUtf8(std::u16string_view text);

}  // namespace wide

// C names of the same calls, for callers that load the libraries by hand.
extern "C" {
inline char16_t* WideAlloc(const char16_t* units, std::uint32_t count) {
    return wide::Alloc({units ? units : u"", units ? count : 0});
}
inline void WideFree(char16_t* s) { wide::Free(s); }
inline std::uint32_t WideLength(const char16_t* s) {
    return static_cast<std::uint32_t>(wide::Length(s));
}
}
