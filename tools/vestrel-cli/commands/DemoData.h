#pragma once
// Realistic demo content for a session: address books with groups and subgroups, contacts with
// Russian names, SMS and e-mail mailings, templates, macros, a support request and an invoice.
// The same generator, scaled up, feeds the session file benchmark.
class TSession;

namespace demo {

struct Size {
    int books = 3;
    int groupsPerBook = 3;
    int subgroupsPerGroup = 1;
    int contacts = 100;  // in all books together; each also sits in one group or subgroup
    int mailings = 3;
    int recipientsPerMailing = 20;
};

// Fills an empty session. Deterministic: the same size gives the same session.
void Fill(TSession& session, const Size& size);

}  // namespace demo
