#pragma once
// A phone -> contact look-up over the whole contact hierarchy that answers exactly as
// TSession::GetContactBy does (first contact in depth-first order: each book's own contacts,
// then its groups and their subgroups), built once in linear time. For code that looks up
// every recipient of a large answer. Holds raw pointers: valid while the hierarchy is unchanged.
#include <QHash>
#include <QString>

class TSession;
class TContact;

namespace messaging {

class ContactIndex {
public:
    explicit ContactIndex(const TSession& session);
    const TContact* GetContactBy(const QString& N) const { return byPhone_.value(N, nullptr); }

private:
    void Add(const TContact* c);
    QHash<QString, const TContact*> byPhone_;
};

}  // namespace messaging
