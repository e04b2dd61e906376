#pragma once
// cpp-httplib with the sandbox service's body limit. Every file of the project includes this
// header, never <httplib.h> itself, so that each translation unit sees the same settings.
//
// The library answers 413 to an application/x-www-form-urlencoded body over
// CPPHTTPLIB_FORM_URL_ENCODED_PAYLOAD_MAX_LENGTH (8 192 bytes by default) whatever the
// server's payload limit says, and the web request library posts exactly that content type:
// a send to a few hundred recipients or a contact backup over 8 KB would fail. The macro is
// raised to the service's body limit here, which is enough where the library is built from
// the header; Debian's cpp-httplib is a compiled library whose own copy keeps 8 192, so the
// service also reads POST bodies itself (sandbox/Service.cpp) instead of leaving it to the
// library.
#include <cstddef>

#ifdef CPPHTTPLIB_HTTPLIB_H
#error "httplib.h was included before sandbox/Http.h; include only sandbox/Http.h"
#endif

// The largest request body the service takes (a send to 100 000 recipients is a few MB).
#define VESTREL_HTTP_BODY_LIMIT (std::size_t{64} << 20)
#define CPPHTTPLIB_FORM_URL_ENCODED_PAYLOAD_MAX_LENGTH VESTREL_HTTP_BODY_LIMIT

#include <httplib.h>  // IWYU pragma: export

namespace sandbox {
inline constexpr std::size_t kHttpBodyLimit = VESTREL_HTTP_BODY_LIMIT;
}  // namespace sandbox
