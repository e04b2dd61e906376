// Any bytes as what a client says to the sandbox's mail sink, fed in pieces whose sizes come
// from the input, then every letter it judged read for the account's list. The demo account
// signs in with "demo"/"demo" so the letter paths run too.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "sandbox/SmtpSinkSession.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    sandbox::SinkPolicy policy;
    policy.signIn = [](const QString& user, const QString& password) {
        return user == QLatin1String("demo") && password == QLatin1String("demo")
                   ? QStringLiteral("demo")
                   : QString();
    };
    policy.refuses = &sandbox::IsRefusedAddress;
    policy.keep = [](const sandbox::SinkLetter& letter, bool) {
        if (sandbox::LetterText(letter.message).size() > letter.message.size()) __builtin_trap();
        if (letter.to.isEmpty() || letter.to.size() > 100) __builtin_trap();
    };
    sandbox::SmtpSinkSession session(policy);
    std::string_view rest(reinterpret_cast<const char*>(data), size);
    // The first byte sets the piece size (1..256), so replies are tried at many splits.
    const std::size_t piece = rest.empty() ? 1 : static_cast<unsigned char>(rest.front()) + 1;
    if (!rest.empty()) rest.remove_prefix(1);
    while (!rest.empty() && !session.Closed()) {
        const std::string_view part = rest.substr(0, piece);
        session.Feed(part);
        rest.remove_prefix(part.size());
    }
    return 0;
}
