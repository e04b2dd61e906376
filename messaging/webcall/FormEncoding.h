#pragma once
// Request texts of the web request libraries turned into form bodies.
//
// A request text is lines of a parameter name, "=", and its value, joined with CR LF (a lone LF
// also ends a line). Each name and each value is percent-encoded as UTF-8, so a value can hold
// "&", "=", "+" or "%" without ever adding a parameter of its own.
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace webcall {

using FormField = std::pair<std::string, std::string>;  // UTF-8 name and value

// Lines split into name and value at the first "=". Blank lines are skipped; a line without
// "=" is a name with an empty value.
std::vector<FormField> ParseRequestText(std::u16string_view requestText);

// Percent-encodes every byte but the unreserved characters A-Z a-z 0-9 - . _ ~ (RFC 3986).
std::string PercentEncode(std::string_view utf8);

// name=value pairs joined with "&", both sides percent-encoded.
std::string EncodeForm(const std::vector<FormField>& fields);

// Some gateway operations carry several parameters in one line, joined with "&" (for example
// "user=U&password=P&id=7"). Splits the value of the line named `line` at "&NAME=" for each
// of `trailing` names, looking from the right, so only the names the operation expects are
// ever split off; any other "&" stays inside the value.
struct CompoundLine {
    std::string line;
    std::vector<std::string> trailing;
};
std::vector<FormField> SplitCompoundLines(std::vector<FormField> fields,
                                          const std::vector<CompoundLine>& rules);

}  // namespace webcall
