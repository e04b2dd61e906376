#pragma once
// The gateway hooks of the send and status jobs, taken on the main thread from the session's
// active centre: its ID, the session's login and password (the active centre's account), the
// Devino session identifier and the proxy text. The hooks themselves run on the workers and
// touch nothing but these copies.
#include <optional>

#include "messaging/gateways/Gateway.h"

class TSession;

namespace gateways {

// The active centre's account when it is a gateway centre (1, 3 or 5); nothing for the vendor
// service (or no centre at all). Main thread.
std::optional<GatewayAccount> ActiveGatewayAccount(const TSession& session);

// The send and status hooks of the active gateway centre over `post`; empty hooks when the
// vendor service is active (its jobs do not call them). Main thread.
messaging::GatewaySend ActiveSendHook(const TSession& session,
                                      service::Post post = &service::PostCall);
messaging::GatewayUpdate ActiveStatusHook(const TSession& session,
                                          service::Post post = &service::PostCall);

}  // namespace gateways
