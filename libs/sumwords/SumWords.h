#pragma once
// Exports of sumwords.dll, an amount of money in Russian words.
//
// Texts follow the wide-string ABI (libs/common/WideString.h): the result comes back through
// the first argument, whose previous string the library frees and replaces with a new one the
// caller then owns. No export raises.
#include "libs/common/WideString.h"

// The amount in words: roubles in words, the kopecks as two digits, each followed by its
// declined unit, first letter in upper case: 21.01 -> "Двадцать один  рубль 01 копейка".
// A value too large for fixed notation (and a NaN or infinity) comes back as its formatted
// text. `value` is an 80-bit extended on x86-64.
VESTREL_EXPORT void RealToRouble(char16_t** result, long double value);
// "Money Convert Support Dll v.1.0".
VESTREL_EXPORT void DllInfo(char16_t** result);
// Three lines describing the library, each followed by CR LF.
VESTREL_EXPORT void About(char16_t** result);
