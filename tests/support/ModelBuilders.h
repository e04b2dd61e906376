#pragma once
// Small builders of books, groups and contacts for tests and benchmarks. Header-only, so
// GoogleTest and QTest programs and the benchmarks use it without linking anything new.
#include <QString>

#include <memory>

#include "model/DateTime.h"
#include "model/TABook.h"
#include "model/TContact.h"
#include "model/TSession.h"

namespace testsupport {

// The contact fields tests set besides the phone, named at the call site:
// Contact("+79001112233", {.LName = "Иванов", .FName = "Иван", .Status1 = 1}).
struct ContactFields {
    QString LName = {};
    QString FName = {};
    QString MName = {};
    TDateTime BDate = 0;
    QString EMail = {};
    int Status1 = 0;
};

inline ContactPtr Contact(const QString& phon, const ContactFields& f) {
    auto c = std::make_shared<TContact>();
    c->Phon = phon;
    c->LName = f.LName;
    c->FName = f.FName;
    c->MName = f.MName;
    c->BDate = f.BDate;
    c->EMail = f.EMail;
    c->Status1 = f.Status1;
    return c;
}

inline ContactPtr Contact(const QString& phon, const QString& lname = {}) {
    return Contact(phon, ContactFields{.LName = lname});
}

// Appends a book named `name` to the session and returns it.
inline TABook* AddBook(TSession& s, const QString& name) {
    s.ABooks.push_back(std::make_unique<TABook>());
    s.ABooks.back()->Name = name;
    return s.ABooks.back().get();
}

// Appends a group named `name` to a book's groups or a group's subgroups and returns it.
inline TGroup* AddGroup(GroupList& list, const QString& name) {
    list.push_back(std::make_unique<TGroup>());
    list.back()->Name = name;
    return list.back().get();
}

// The session's SMS centre with this id (0 the vendor's own, 1.. the gateways), or null.
inline TSMSCenter* CentreOf(TSession& s, int id) {
    const int i = s.IndexOfSMSc(id);
    return i < 0 ? nullptr : s.SMSCs[static_cast<std::size_t>(i)].get();
}

}  // namespace testsupport
