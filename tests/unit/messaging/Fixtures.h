/*
 * Builds a fresh shared TContact for messaging tests from a phone and optional surname, first
 * name, patronymic, birth date and Status1; any field not passed stays empty or 0.
 */
#pragma once
// Small builders for messaging tests.
#include <QString>

#include <memory>

#include "model/DateTime.h"
#include "model/TContact.h"

namespace testfix {

inline ContactPtr Contact(const QString& phon, const QString& l = {}, const QString& f = {},
                          const QString& m = {}, TDateTime bdate = 0, int status1 = 0) {
    auto c = std::make_shared<TContact>();
    c->Phon = phon;
    c->LName = l;
    c->FName = f;
    c->MName = m;
    c->BDate = bdate;
    c->Status1 = status1;
    return c;
}

}  // namespace testfix
