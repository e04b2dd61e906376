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

// The large session the save benchmark and the periodic-save test measure: 20 books of 10
// groups with 2 subgroups each, 100 000 contacts (200 000 contact records), 5 mailings of
// 10 000 recipients.
inline constexpr Size kLargeSession{20, 10, 2, 100000, 5, 10000};

// Fills an empty session. Deterministic: the same size gives the same session.
void Fill(TSession& session, const Size& size);

}  // namespace demo
