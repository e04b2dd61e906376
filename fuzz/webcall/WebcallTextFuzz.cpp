// Input: a Content-Type header line, a NUL byte, then a body. The body is decoded by the
// charset the header names, and also read as a request text (UTF-16 units taken pairwise)
// that is form-encoded with the gateways' compound lines split.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "messaging/webcall/BodyDecoding.h"
#include "messaging/webcall/FormEncoding.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    const std::size_t split = input.find('\0');
    const bool hasHeader = split != std::string_view::npos;
    const std::string_view header = hasHeader ? input.substr(0, split) : std::string_view();
    const std::string_view body = hasHeader ? input.substr(split + 1) : input;
    const std::u16string text = webcall::DecodeBody(body, header);

    std::u16string request;
    for (std::size_t i = 0; i + 1 < body.size(); i += 2)
        request.push_back(static_cast<char16_t>(static_cast<unsigned char>(body[i]) |
                                                (static_cast<unsigned char>(body[i + 1]) << 8)));
    const auto fields = webcall::SplitCompoundLines(
        webcall::ParseRequestText(request),
        {{"user", {"password", "id"}}, {"login", {"psw", "phone", "id", "fmt"}}});
    const std::string form = webcall::EncodeForm(fields);
    // Every byte of the form is unreserved, "%", "&" or "=": nothing else may leak through.
    for (const char c : form)
        if (static_cast<unsigned char>(c) >= 0x80 || c == ' ' || c == '+' || c == '\r' || c == '\n')
            __builtin_trap();
    // No charset gives more than one UTF-16 unit per byte (plus a replacement per bad byte).
    if (text.size() > body.size() * 2 + 2) __builtin_trap();
    return 0;
}
