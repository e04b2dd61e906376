#pragma once
// The built-in SMS centres every session holds (TSession::LoadSMSCs completes the list with
// them after the session file is read), in list order.
#include <array>

#include "model/Notices.h"

namespace smscentres {

struct BuiltIn {
    int ID;
    const char16_t* Name;
    const char16_t* Site;  // the provider's public web address, shown and opened by the window
};

inline constexpr std::array<BuiltIn, 4> kBuiltIn{{
    {0, u"Vestrel", notices::kSite},  // the vendor's own service
    {1, u"SMS-Ассистент", u"www.sms-assistent.by"},
    {3, u"Devino", u"www.devino.ru"},
    {5, u"SMSC", u"www.smsc.ru"},
}};

}  // namespace smscentres
