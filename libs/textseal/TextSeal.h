#pragma once
// Exports of textseal.dll, the E12 text codec with a free divisor.
//
// Texts follow the wide-string ABI (libs/common/WideString.h): arguments are wide strings the
// caller keeps; the result comes back through the first argument, whose previous string the
// library frees and replaces with a new one the caller then owns. No export raises: every
// failure gives the result "Error".
#include <cstdint>

#include "libs/common/WideString.h"

// The shift k is (key sum of a's first word mod 34) / d, rounded half to even.

// "E12" + b with every code unit moved down by k, trimmed of characters <= U+0020.
// Writes "dll_log_1.txt" in the current folder (a, d, b; Windows-1251), whatever the outcome.
VESTREL_EXPORT void e12_v78(char16_t** result, const char16_t* a, const char16_t* b,
                            std::int32_t d);
// b with every "E12" removed and every code unit moved up by k, trimmed. No log.
VESTREL_EXPORT void e12_v01(char16_t** result, const char16_t* a, const char16_t* b,
                            std::int32_t d);
// FN is the text itself (no file is read): its lines, decoded with key AppTitle and divisor d
// when the text begins with "E12", each followed by CR LF. Writes "dll_log.txt" (AppTitle, d,
// FN) in the current folder.
VESTREL_EXPORT void Load(char16_t** result, const char16_t* FN, const char16_t* AppTitle,
                         std::int32_t d);
// Five lines describing the exports, each followed by CR LF.
VESTREL_EXPORT void About(char16_t** result);
// "SE12 (DLL v.1.1)".
VESTREL_EXPORT void DllInfo(char16_t** result);
