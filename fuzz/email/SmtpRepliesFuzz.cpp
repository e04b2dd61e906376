// Any bytes as an SMTP conversation: each line of the input is, by its first byte, a piece of
// what the server sent (">" a piece as it is) or a command line the client sent ("<"), so
// replies arrive split anywhere and between commands. The reply kept must stay within its
// limits whatever comes.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "account/email/SmtpDialogue.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    email::SmtpDialogue d;
    std::string_view rest(reinterpret_cast<const char*>(data), size);
    while (!rest.empty()) {
        const char kind = rest.front();
        rest.remove_prefix(1);
        // A piece runs to the next 0x01 byte, so it may hold line breaks of its own.
        const std::size_t end = rest.find('\x01');
        const std::string_view piece = rest.substr(0, end);
        if (kind == '<')
            d.Sent(piece);
        else
            d.Received(piece);
        if (end == std::string_view::npos) break;
        rest.remove_prefix(end + 1);
    }
    for (const email::SmtpReply* r : {&d.Last(), &d.LastRefusal()}) {
        if (r->code != 0 && (r->code < 100 || r->code > 599)) __builtin_trap();
        if (r->text.size() > 8 * 512) __builtin_trap();
    }
    if (d.LastRefusal().code != 0 && d.LastRefusal().code < 400) __builtin_trap();
    return 0;
}
