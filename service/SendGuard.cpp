/*
 * TryStart takes the flag only when it is free; Finish clears the flag and its caption; GuardOf
 * keeps one guard per session.
 */
#include "service/SendGuard.h"

#include <map>
#include <memory>

namespace service {

bool SendGuard::TryStart(const QString& what) {
    if (busy_) return false;
    busy_ = true;
    what_ = what;
    return true;
}

void SendGuard::Finish() {
    busy_ = false;
    what_.clear();
}

SendGuard& GuardOf(const TSession& session) {
    static std::map<const TSession*, std::unique_ptr<SendGuard>> guards;
    // operator[] adds a null entry for a session address it has not seen; the next line fills it.
    auto& g = guards[&session];
    if (!g) g = std::make_unique<SendGuard>();
    return *g;
}

}  // namespace service
