#pragma once
// The notices shown one at a time in the main window's information line. Each line is a
// colour code, "=" and the text; codes: "0" red, "1" navy, "2" orange, anything else keeps
// the colour the line had. Main thread only.
#include "model/LineList.h"

namespace notices {

// The maker's addresses quoted by the notices, the about box and the first-start window.
inline constexpr const char16_t* kSupportEmail = u"support@vestrel.example";
inline constexpr const char16_t* kSite = u"www.vestrel.example";

// The process-wide list; empty until the loader fills it after a successful load.
LineList& List();
// Replaces the list's lines by the ten standard notices, in their order.
void FillStandard(LineList& list);

}  // namespace notices
