/*
 * Copies the session's active gateway centre into a GatewayAccount and builds the send and status
 * hooks over it. With no active centre, or one that is not a gateway, both builders return empty
 * hooks.
 */
#include "messaging/gateways/ActiveGateway.h"

#include "model/TSession.h"

namespace gateways {

std::optional<GatewayAccount> ActiveGatewayAccount(const TSession& session) {
    const TSMSCenter* active = session.ActiveSMSC;
    if (!active || !messaging::IsGatewayCentre(active->ID)) return std::nullopt;
    // The account holds its own QString values, so the hooks never read the session afterwards.
    return GatewayAccount{active->ID, session.Login, session.Pswd, session.ID,
                          session.GetProxyAsString()};
}

messaging::GatewaySend ActiveSendHook(const TSession& session, service::Post post) {
    const std::optional<GatewayAccount> account = ActiveGatewayAccount(session);
    if (!account) return {};
    return MakeSendHook(*account, std::move(post));
}

messaging::GatewayUpdate ActiveStatusHook(const TSession& session, service::Post post) {
    const std::optional<GatewayAccount> account = ActiveGatewayAccount(session);
    if (!account) return {};
    return MakeStatusHook(*account, std::move(post));
}

}  // namespace gateways
