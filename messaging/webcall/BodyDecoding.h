#pragma once
// Answer bodies of the web request libraries turned into text.
#include <string>
#include <string_view>

namespace webcall {

// The charset parameter of a Content-Type header value, lower-cased and unquoted; empty when
// the header names none.
std::string CharsetOf(std::string_view contentType);

// Decodes an answer body: as UTF-8 (a leading byte-order mark dropped, broken sequences as
// U+FFFD) unless the Content-Type names another charset, which iconv then converts
// (windows-1251, koi8-r, ...). A charset iconv does not know falls back to UTF-8.
std::u16string DecodeBody(std::string_view body, std::string_view contentType);

}  // namespace webcall
