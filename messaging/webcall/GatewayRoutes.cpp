/*
 * Maps an operation code to the URL and compound-line rules of one gateway call. Each base is
 * looked up in the environment on every call, so an override set or cleared while the program runs
 * takes effect on the next request. ResolveSecureUrl applies the same override to full URLs by
 * matching the public base as a prefix.
 */
#include "messaging/webcall/GatewayRoutes.h"

#include <cstdlib>

namespace webcall {
namespace {

const char* OverrideVariable(Gateway g) {
    switch (g) {
        case Gateway::SmsAssistent:
            return "VESTREL_SMSASSISTENT_URL";
        case Gateway::Devino:
            return "VESTREL_DEVINO_URL";
        case Gateway::Smsc:
            return "VESTREL_SMSC_URL";
    }
    return "";
}

std::string WithoutTrailingSlash(std::string s) {
    while (!s.empty() && s.back() == '/') s.pop_back();
    return s;
}

}  // namespace

std::string_view PublicGatewayBase(Gateway g) {
    switch (g) {
        case Gateway::SmsAssistent:
            return "https://userarea.sms-assistent.by/api/v1";
        case Gateway::Devino:
            return "https://integrationapi.net/rest";
        case Gateway::Smsc:
            return "https://smsc.ru/sys";
    }
    return {};
}

std::string GatewayBase(Gateway g) {
    const char* custom = std::getenv(OverrideVariable(g));
    // An unset or empty variable leaves the public base in use.
    if (custom && *custom) return WithoutTrailingSlash(custom);
    return std::string(PublicGatewayBase(g));
}

std::optional<GatewayRoute> RouteFor(std::u16string_view op) {
    // The code must be exactly two characters, the kind letter and the gateway digit. For example,
    // 'u1' routes to SMS Assistent's statuses path, where the user line is split into user,
    // password and id, while 's2' or 'b10' give nothing.
    if (op.size() != 2) return std::nullopt;
    const char16_t kind = op[0];
    Gateway gateway;
    switch (op[1]) {
        case u'1':
            gateway = Gateway::SmsAssistent;
            break;
        case u'3':
            gateway = Gateway::Devino;
            break;
        case u'5':
            gateway = Gateway::Smsc;
            break;
        default:
            return std::nullopt;
    }
    struct Entry {
        char16_t kind;
        Gateway gateway;
        const char* path;
        std::vector<CompoundLine> compound;
    };
    static const std::vector<Entry> table = {
        {u's', Gateway::SmsAssistent, "/send_sms/plain", {}},
        {u'u', Gateway::SmsAssistent, "/statuses/plain", {{"user", {"password", "id"}}}},
        {u'b', Gateway::SmsAssistent, "/credits/plain", {{"user", {"password"}}}},
        {u's', Gateway::Devino, "/Sms/Send", {}},
        {u'u', Gateway::Devino, "/Sms/State", {{"sessionId", {"messageId"}}}},
        {u'b', Gateway::Devino, "/User/Balance", {}},
        {u's', Gateway::Smsc, "/send.php", {{"sender", {"fmt", "cost"}}}},
        {u'u', Gateway::Smsc, "/status.php", {{"login", {"psw", "phone", "id", "fmt"}}}},
        {u'b', Gateway::Smsc, "/balance.php", {{"login", {"psw"}}}},
    };
    for (const Entry& e : table)
        if (e.kind == kind && e.gateway == gateway)
            return GatewayRoute{GatewayBase(gateway) + e.path, e.compound};
    return std::nullopt;
}

std::string ResolveSecureUrl(const std::string& url) {
    for (Gateway g : {Gateway::SmsAssistent, Gateway::Devino, Gateway::Smsc}) {
        const std::string_view base = PublicGatewayBase(g);
        // Without an override, GatewayBase returns the public base itself, so the URL comes back
        // unchanged.
        if (url.compare(0, base.size(), base) == 0) return GatewayBase(g) + url.substr(base.size());
    }
    return url;
}

}  // namespace webcall
