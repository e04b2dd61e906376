#pragma once
// The check an e-mail address passes before a letter is built for it or sent from it.
//
// A practical check, not a full RFC 5321 parser: local@domain, where the local part is 1-64
// ASCII characters of the dot-atom form (letters, digits and !#$%&'*+/?^_`{|}~- with single dots
// between them) and the domain is a host name of at least two labels (an internationalised
// domain is taken in its ASCII form, "xn--..."); the whole address at most 254 characters.
// Quoted local parts, address literals ([1.2.3.4]), comments and blanks anywhere are refused,
// and so is "=" in the local part: the e-mail message record keeps its lines as address=code.
// Nothing that passes can carry CR, LF or another control character into a header or an SMTP
// command.
//
// Pure functions, any thread.
#include <QString>

namespace email {

// The address as it goes on the wire (the domain in lowercase ASCII form, the local part as
// given), or an empty text when `address` fails the check; *error then says why in a sentence
// for the user. Blanks around the address are the caller's to trim.
QString CheckedAddress(const QString& address, QString* error = nullptr);

inline bool IsValidAddress(const QString& address) { return !CheckedAddress(address).isEmpty(); }

}  // namespace email
