#pragma once
// Where the gateway operations of webcallx go. The library holds the public addresses of the
// three SMS gateways; each base can be replaced through the environment (a local fake in
// tests, a test account elsewhere):
//   SMS Assistent  https://userarea.sms-assistent.by/api/v1   $VESTREL_SMSASSISTENT_URL
//   Devino         https://integrationapi.net/rest            $VESTREL_DEVINO_URL
//   SMSC           https://smsc.ru/sys                        $VESTREL_SMSC_URL
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "messaging/webcall/FormEncoding.h"

namespace webcall {

enum class Gateway { SmsAssistent = 1, Devino = 3, Smsc = 5 };

// The base address of a gateway's API, without a trailing "/".
std::string GatewayBase(Gateway gateway);
// The public base the library holds, whatever the environment says.
std::string_view PublicGatewayBase(Gateway gateway);

struct GatewayRoute {
    std::string url;
    std::vector<CompoundLine> compound;  // lines that carry "&"-joined parameters
};

// Operation code: "s" (send), "u" (statuses) or "b" (balance) followed by the gateway's ID
// (1, 3, 5). Nothing for an unknown code.
std::optional<GatewayRoute> RouteFor(std::u16string_view operation);

// A secure URL handed to SendRequestSSL. When it points into a gateway's public base and that
// base is overridden, the same path under the override; otherwise the URL itself.
std::string ResolveSecureUrl(const std::string& url);

}  // namespace webcall
