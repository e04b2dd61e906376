// Phone normalisation and the search, count, merge and cascade operations of the contact
// hierarchy (session -> books -> groups -> subgroups).
#include <QRandomGenerator>

#include "model/GroupWalk.h"
#include "model/TSession.h"
#include "model/TextRules.h"
#include "tests/support/ModelBuilders.h"
#include "tests/support/TestSupport.h"

namespace {

// ---------------------------------------------------------------------------------------------
// ClearPhon

struct PhoneCase {
    // Each name becomes the generated test's name through the lambda closing the instantiation, so
    // it must be unique and made only of letters, digits and underscores.
    const char* name;
    QString in;
    QString out;
};
class ClearPhon : public ::testing::TestWithParam<PhoneCase> {};
// Compares ClearPhon's output with the expected string; for example "8 (900) 123-45-67" loses its
// blanks, hyphens and brackets, leaving 89001234567, whose leading 8 becomes "+7", giving
// "+79001234567".
TEST_P(ClearPhon, normalises) { EXPECT_EQ(TContact::ClearPhon(GetParam().in), GetParam().out); }
// The cases pin the rules ClearPhon must keep: blanks, hyphens, plus signs, brackets, dots and
// commas are dropped, while tab, slash and '$' are not separators and make the result empty. Ten
// digits gain "+7", and eleven digits starting with 8 or 7 become "+7" plus the last ten. Other
// eleven-digit numbers stay without a plus, and anything longer is cut to eleven. Fewer than ten
// digits, letters inside the first eleven, or non-ASCII digits give an empty string.
INSTANTIATE_TEST_SUITE_P(
    Phones, ClearPhon,
    ::testing::Values(PhoneCase{"eight_with_brackets", "8 (900) 123-45-67", "+79001234567"},
                      PhoneCase{"plus_seven_blanks", "+7 900 123 45 67", "+79001234567"},
                      PhoneCase{"ten_digits", "9001234567", "+79001234567"},
                      PhoneCase{"extension_cut_at_eleven", "8-900-123-45-67 доб. 5",
                                "+79001234567"},
                      PhoneCase{"eleven_from_eight", "89001234567", "+79001234567"},
                      PhoneCase{"eleven_from_seven", "79001234567", "+79001234567"},
                      PhoneCase{"already_normalised", "+79001234567", "+79001234567"},
                      PhoneCase{"dots_and_commas", "8.900.123,45,67", "+79001234567"},
                      PhoneCase{"other_country_kept_without_plus", "00000000000", "00000000000"},
                      PhoneCase{"long_foreign_cut_to_eleven", "380501234567", "38050123456"},
                      PhoneCase{"foreign_with_plus", "+38 (050) 123-45-67", "38050123456"},
                      PhoneCase{"too_short", "123", ""}, PhoneCase{"nine_digits", "900123456", ""},
                      PhoneCase{"letters", "abc", ""}, PhoneCase{"empty", "", ""},
                      PhoneCase{"only_separators", " -+().,", ""},
                      PhoneCase{"letter_within_first_eleven", "9001234567abc", ""},
                      PhoneCase{"tab_is_not_a_separator", "\t9001234567", ""},
                      PhoneCase{"hex_prefix_is_not_a_number", "$9001234567", ""},
                      PhoneCase{"slash_is_not_a_separator", "8/900/1234567", ""},
                      PhoneCase{"other_script_digits",
                                QString::fromUtf16(u"\u0669\u0660\u0660\u0661\u0662"
                                                   u"\u0663\u0664\u0665\u0666\u0667"),
                                ""}),
    [](const auto& i) { return std::string(i.param.name); });

// ---------------------------------------------------------------------------------------------
// Building blocks

using testsupport::AddBook;
using testsupport::AddGroup;
using testsupport::Contact;

// ---------------------------------------------------------------------------------------------
// IndexOfName

TEST(IndexOfName, EachLevelSearchesOnlyItsKinds) {
    // Two books: the second holds two phones of its own and a group "VIP", whose contacts carry
    // e-mails differing in case and which has one subgroup, so every search level has something to
    // find and something to miss.
    TSession s;
    TABook* b1 = AddBook(s, "Клиенты");
    TABook* b2 = AddBook(s, "Партнёры");
    b1->Contacts = {Contact("+71111111111")};
    b2->Contacts = {Contact("+72222222222"), Contact("+73333333333")};
    TGroup* g = AddGroup(b2->Groups, "VIP");
    g->Contacts = {Contact("+74444444444", {.EMail = "a@b.ru"}),
                   Contact("+75555555555", {.EMail = "C@d.ru"})};
    AddGroup(g->SubGroups, "Старые");

    // At session level kind 1 looks up book names with a case-sensitive comparison.
    EXPECT_EQ(s.IndexOfName("Партнёры", 1), 1);
    EXPECT_EQ(s.IndexOfName("партнёры", 1), -1);  // exact comparison
    // Group names are not searched from the session, so kind 2 finds nothing here even though
    // "VIP" exists.
    EXPECT_EQ(s.IndexOfName("VIP", 2), -1);
    // kind 3: the position inside the first book that holds the phone; groups not searched
    EXPECT_EQ(s.IndexOfName("+73333333333", 3), 1);
    EXPECT_EQ(s.IndexOfName("+71111111111", 3), 0);
    EXPECT_EQ(s.IndexOfName("+74444444444", 3), -1);
    EXPECT_EQ(s.IndexOfName("Клиенты", 4), -1);

    // At book level kind 2 searches the book's top-level groups and kind 3 its own contact list
    // only; book names (kind 1) are not searched.
    EXPECT_EQ(b2->IndexOfName("VIP", 2), 0);
    EXPECT_EQ(b2->IndexOfName("vip", 2), -1);
    EXPECT_EQ(b2->IndexOfName("+73333333333", 3), 1);
    EXPECT_EQ(b2->IndexOfName("+74444444444", 3), -1);
    EXPECT_EQ(b2->IndexOfName("Партнёры", 1), -1);
    // Kind 4 never matches at book level, even for an empty string or for a value that exists
    // under another kind.
    for (const char* any : {"", "+72222222222", "a@b.ru", "VIP"})
        EXPECT_EQ(b2->IndexOfName(any, 4), -1) << any;

    // At group level kind 2 searches subgroup names, kind 3 phones and kind 4 e-mails, all
    // case-sensitive; kind 1 gives -1.
    EXPECT_EQ(g->IndexOfName("Старые", 2), 0);
    EXPECT_EQ(g->IndexOfName("+75555555555", 3), 1);
    EXPECT_EQ(g->IndexOfName("C@d.ru", 4), 1);
    EXPECT_EQ(g->IndexOfName("c@d.ru", 4), -1);
    EXPECT_EQ(g->IndexOfName("VIP", 1), -1);
}

TEST(IndexOfName, FirstOfDuplicatesWins) {
    TGroup g;
    g.Contacts = {Contact("+71"), Contact("+72"), Contact("+72")};
    EXPECT_EQ(g.IndexOfName("+72", 3), 1);
    EXPECT_EQ(g.IndexOfName("", 4), 0);  // empty e-mail of the first contact
}

// The IDs 3, 1, 3 put a duplicate at positions 0 and 2, so the lookup must return the first one,
// and an absent ID must give -1.
TEST(IndexOfSMSc, FindsFirstGatewayWithId) {
    TSession s;
    for (int id : {3, 1, 3}) {
        s.SMSCs.push_back(std::make_unique<TSMSCenter>());
        s.SMSCs.back()->ID = id;
    }
    EXPECT_EQ(s.IndexOfSMSc(3), 0);
    EXPECT_EQ(s.IndexOfSMSc(1), 1);
    EXPECT_EQ(s.IndexOfSMSc(2), -1);
}

// ---------------------------------------------------------------------------------------------
// GetContactBy

TEST(GetContactBy, FindsDeepSubgroupAndPrefersOwnList) {
    TSession s;
    AddBook(s, "Пустая");
    TABook* b = AddBook(s, "Книга");
    TGroup* g1 = AddGroup(b->Groups, "1");
    TGroup* g2 = AddGroup(g1->SubGroups, "2");
    TGroup* g3 = AddGroup(g2->SubGroups, "3");
    // The only copy sits three group levels down in the second book, and the first book is empty,
    // so the session search has to move past an empty book and recurse through every level.
    ContactPtr deep = Contact("+79001234567", {.FName = "deep"});
    g3->Contacts = {deep};

    EXPECT_EQ(s.GetContactBy("+79001234567"), deep.get());
    EXPECT_EQ(b->GetContactBy("+79001234567"), deep.get());
    EXPECT_EQ(g1->GetContactBy("+79001234567"), deep.get());
    EXPECT_EQ(s.GetContactBy("+70000000000"), nullptr);

    // Once the book's own list holds the phone, that copy is returned both from the book and from
    // the session, ahead of the subgroup copy.
    ContactPtr own = Contact("+79001234567", {.FName = "own"});
    b->Contacts = {own};
    EXPECT_EQ(b->GetContactBy("+79001234567"), own.get());
    EXPECT_EQ(s.GetContactBy("+79001234567"), own.get());
}

TEST(GetContactBy, DepthFirstInGroupOrder) {
    TABook b;
    TGroup* a = AddGroup(b.Groups, "a");
    TGroup* aSub = AddGroup(a->SubGroups, "a1");
    TGroup* c = AddGroup(b.Groups, "c");
    // "+7" is not a normalised phone; GetContactBy is shown matching it as given.
    ContactPtr inSub = Contact("+7");
    ContactPtr inLater = Contact("+7");
    aSub->Contacts = {inSub};
    c->Contacts = {inLater};
    // the first group's subgroup comes before the second group
    EXPECT_EQ(b.GetContactBy("+7"), inSub.get());
}

// The first book holds the phone only inside a group, the second in its own list; the group copy
// wins, so the session searches one whole book, groups included, before trying the next book.
TEST(GetContactBy, SessionStopsAtFirstBook) {
    TSession s;
    ContactPtr first = Contact("+75");
    AddGroup(AddBook(s, "a")->Groups, "g")->Contacts = {first};
    AddBook(s, "b")->Contacts = {Contact("+75")};
    EXPECT_EQ(s.GetContactBy("+75"), first.get());
}

// ---------------------------------------------------------------------------------------------
// ExistContacts

TEST(ExistContacts, SessionLooksIntoEveryBookAndGroup) {
    TSession s;
    EXPECT_FALSE(s.ExistContacts());
    TABook* b1 = AddBook(s, "1");
    AddGroup(AddGroup(b1->Groups, "g")->SubGroups, "sub");
    // Books, groups and subgroups with no contacts do not count, however deep the tree.
    AddGroup(AddBook(s, "2")->Groups, "empty");
    EXPECT_FALSE(s.ExistContacts());

    b1->Groups[0]->Contacts = {Contact("+71")};
    EXPECT_TRUE(s.ExistContacts());  // first book's group holds one, second book's group empty

    b1->Groups[0]->Contacts.clear();
    // A contact found only in a subgroup is enough, both for the session and for the group above
    // it.
    b1->Groups[0]->SubGroups[0]->Contacts = {Contact("+71")};
    EXPECT_TRUE(s.ExistContacts());
    EXPECT_TRUE(b1->Groups[0]->ExistContacts());
    EXPECT_FALSE(s.ABooks[1]->Groups[0]->ExistContacts());

    b1->Groups[0]->SubGroups[0]->Contacts.clear();
    // A book's own list counts as well, with every group now empty.
    s.ABooks[1]->Contacts = {Contact("+72")};
    EXPECT_TRUE(s.ExistContacts());
}

// ---------------------------------------------------------------------------------------------
// Counting

TEST(Counting, CountsEveryCopyAndSelection) {
    TABook b;
    b.Contacts = {Contact("+71"), Contact("+72"), Contact("+73")};
    TGroup* g = AddGroup(b.Groups, "g");
    g->Contacts = {Contact("+71"), Contact("+71")};
    TGroup* sub = AddGroup(g->SubGroups, "sub");
    sub->Contacts = {Contact("+74")};
    AddGroup(b.Groups, "empty");

    EXPECT_EQ(b.getContactsCount(), 6);  // duplicated phones count every time
    // The group counts its own two contacts plus the subgroup's one.
    EXPECT_EQ(g->getContactsCount(), 3);
    EXPECT_EQ(sub->getContactsCount(), 1);
    EXPECT_EQ(TGroup().getContactsCount(), 0);

    b.Contacts[1]->Field_1 = true;
    g->Contacts[0]->Field_1 = true;
    g->Contacts[1]->Field_1 = true;
    sub->Contacts[0]->Field_1 = true;
    // c starts at -5 to show the out value is overwritten, not added to. The return covers the
    // whole tree: in the book, 1 own + 2 in g + 1 in sub = 4, while c receives only the own-list
    // count of 1.
    int c = -5;
    EXPECT_EQ(b.getField_1Count(c), 4);
    EXPECT_EQ(c, 1);  // own list only
    EXPECT_EQ(g->getField_1Count(c), 3);
    EXPECT_EQ(c, 2);
    // An empty group returns 0 and resets c from 7 to 0.
    c = 7;
    EXPECT_EQ(b.Groups[1]->getField_1Count(c), 0);
    EXPECT_EQ(c, 0);
}

// ---------------------------------------------------------------------------------------------
// getContactList

TEST(GetContactList, MergesWithoutRepeatsIgnoringCase) {
    TABook b;
    b.Contacts = {Contact("+71"), Contact("+72"), Contact("+71")};
    TGroup* g = AddGroup(b.Groups, "g");
    g->Contacts = {Contact("+72"), Contact("+73")};
    AddGroup(g->SubGroups, "s")->Contacts = {Contact("+74"), Contact("+71")};
    AddGroup(b.Groups, "h")->Contacts = {Contact("+75")};

    // The book's own list comes first without repeats (+71, +72), then its groups in order, depth
    // first: g adds +73, its subgroup adds +74 and skips +71, and h adds +75. Every line ends with
    // CRLF.
    EXPECT_EQ(b.getContactList(""), "+71\r\n+72\r\n+73\r\n+74\r\n+75\r\n");
    // Started from the group, +71 is new when the subgroup reaches it, because the book's list
    // takes no part.
    EXPECT_EQ(g->getContactList(""), "+72\r\n+73\r\n+74\r\n+71\r\n");
    // Lines already in s stay as they are, repeats included; any line break splits s.
    EXPECT_EQ(b.getContactList("x\r\n+73\nx\r"), "x\r\n+73\r\nx\r\n+71\r\n+72\r\n+74\r\n+75\r\n");
    // No text and no contacts give an empty string, but a non-empty start still gets its CRLF
    // terminator.
    EXPECT_EQ(TGroup().getContactList(""), "");
    EXPECT_EQ(TGroup().getContactList("a"), "a\r\n");

    TGroup letters;
    // Case folding also covers Cyrillic: "Abc" and "aBC" match the given "ABC", and "ёж" matches
    // "ЁЖ", so only "ЁЖ" is added.
    letters.Contacts = {Contact("Abc"), Contact("aBC"), Contact("ЁЖ"), Contact("ёж")};
    EXPECT_EQ(letters.getContactList("ABC"), "ABC\r\nЁЖ\r\n");
}

// The per-level algorithm as the operation is defined: the list crosses every level as text,
// and each phone is looked up in the list with a case-insensitive linear search.
QString ReferenceMerge(const ContactList& own, const GroupList& groups, const QString& s) {
    QStringList list = text::SplitLines(s);
    for (const auto& c : own) {
        bool found = false;
        // Once a match is found, found stays true; the comparison ignores case.
        for (const QString& l : list) found = found || l.compare(c->Phon, Qt::CaseInsensitive) == 0;
        if (!found) list << c->Phon;
    }
    // Each group receives the list as joined text and returns text that is split again, so a phone
    // holding line breaks becomes separate lines for the levels after it.
    for (const auto& g : groups)
        list = text::SplitLines(ReferenceMerge(g->Contacts, g->SubGroups, text::JoinLines(list)));
    return text::JoinLines(list);
}

// Fills a list with up to three phones and, while depth remains, adds up to two groups, recursing
// with one level less.
void FillRandom(QRandomGenerator& rng, ContactList& contacts, GroupList& groups, int depth) {
    // The pool mixes case variants, an empty phone and phones holding CR, LF or CRLF, so the
    // random trees exercise case-insensitive matching and line splitting.
    static const QStringList kPhones = {"+71", "+72", "+73", "ab",  "AB",   "x\ry",  "x",
                                        "y",   "p\n", "",    "P\n", "\r\n", "q\r\nr"};
    const int n = rng.bounded(4);
    for (int i = 0; i < n; ++i) contacts.push_back(Contact(kPhones[rng.bounded(kPhones.size())]));
    // At depth 0 the contacts are still filled, but no more groups are created.
    if (depth == 0) return;
    const int m = rng.bounded(3);
    for (int i = 0; i < m; ++i) {
        TGroup* g = AddGroup(groups, QString::number(i));
        FillRandom(rng, g->Contacts, g->SubGroups, depth - 1);
    }
}

TEST(GetContactList, SameResultAsPerLevelMergeOnRandomTrees) {
    // A fixed seed makes the 400 trees the same on every run, and a failure names its round.
    QRandomGenerator rng(20141231);
    // The starting texts rotate through an empty text, a case variant of a pool phone, a repeated
    // line and a lone CR.
    const QStringList starts = {"", "AB\r\n", "x\r\nx\r\n", "y\rP"};
    for (int round = 0; round < 400; ++round) {
        TABook b;
        FillRandom(rng, b.Contacts, b.Groups, 3);
        const QString s = starts[round % starts.size()];
        ASSERT_EQ(b.getContactList(s), ReferenceMerge(b.Contacts, b.Groups, s)) << round;
    }
}

// ---------------------------------------------------------------------------------------------
// UpdateContactsByCascade

TEST(UpdateContactsByCascade, ReachesEveryListButOnlyFirstCopyInEach) {
    TSession s;
    TABook* b = AddBook(s, "b");
    ContactPtr inBook = Contact("+79001234567", {.FName = "old"});
    b->Contacts = {Contact("+70000000000", {.FName = "other"}), inBook};
    TGroup* g1 = AddGroup(b->Groups, "g1");
    TGroup* g2 = AddGroup(b->Groups, "g2");
    ContactPtr inG1 = Contact("+79001234567", {.FName = "old"});
    ContactPtr inG1Again = Contact("+79001234567", {.FName = "old"});
    g1->Contacts = {inG1, inG1Again};
    ContactPtr inSub = Contact("+79001234567", {.FName = "old"});
    AddGroup(g2->SubGroups, "sub")->Contacts = {inSub};
    ContactPtr otherBook = Contact("+79001234567", {.FName = "old"});
    AddBook(s, "b2")->Contacts = {otherBook};

    // The edit is a copy of the first group copy, so its phone matches every copy; names, birth
    // date, status and the flag all change.
    TContact edited = *inG1;
    edited.FName = "new";
    edited.LName = "Иванов";
    edited.BDate = 30000;
    edited.Status1 = 1;
    edited.Field_1 = true;
    // Copies in the book, in a group, in a subgroup of another group and in a second book all take
    // the new values; UpdateContactsByCascade returns 0 here.
    EXPECT_EQ(s.UpdateContactsByCascade(edited), 0);

    for (const ContactPtr& c : {inBook, inG1, inSub, otherBook}) {
        EXPECT_EQ(c->FName, "new");
        EXPECT_EQ(c->LName, "Иванов");
        EXPECT_EQ(c->BDate, 30000);
        EXPECT_EQ(c->Status1, 1);
        EXPECT_TRUE(c->Field_1);
    }
    // A second copy in the same list keeps its old value, and a contact with another phone is
    // untouched.
    EXPECT_EQ(inG1Again->FName, "old");
    EXPECT_EQ(b->Contacts[0]->FName, "other");
}

TEST(UpdateContactsByCascade, FromOneOfTheCopies) {
    TABook b;
    ContactPtr inBook = Contact("+71", {.FName = "old"});
    b.Contacts = {inBook};
    ContactPtr inGroup = Contact("+71", {.FName = "old"});
    AddGroup(b.Groups, "g")->Contacts = {inGroup};

    // The source is itself one of the copies, edited in place; the book's copy takes its value and
    // the phone stays unchanged.
    inGroup->FName = "edited in the group";
    EXPECT_EQ(b.UpdateContactsByCascade(*inGroup), 0);
    EXPECT_EQ(inBook->FName, "edited in the group");
    EXPECT_EQ(inGroup->FName, "edited in the group");
    EXPECT_EQ(inGroup->Phon, "+71");
}

// ---------------------------------------------------------------------------------------------
// The group walk

// Groups A (A1 (A1a), A2), a null entry, B. Enter and leave follow the recursion's order; a
// visitor returning false stops the walk with no leave after it; paths name every level.
TEST(GroupWalk, enterLeaveStopAndPaths) {
    GroupList groups;
    TGroup* a = testsupport::AddGroup(groups, "A");
    testsupport::AddGroup(testsupport::AddGroup(a->SubGroups, "A1")->SubGroups, "A1a");
    testsupport::AddGroup(a->SubGroups, "A2");
    // The walk skips the null entry; none of the expected sequences has an item for it.
    groups.push_back(nullptr);
    testsupport::AddGroup(groups, "B");

    QStringList seen;
    // Visitors that return nothing let the walk go on, and the walk returns true when it finishes.
    EXPECT_TRUE(model::ForEachGroup(
        groups, [&](const TGroup& g) { seen << "+" + g.Name; },
        [&](const TGroup& g) { seen << "-" + g.Name; }));
    EXPECT_EQ(seen,
              QStringList({"+A", "+A1", "+A1a", "-A1a", "-A1", "+A2", "-A2", "-A", "+B", "-B"}));

    seen.clear();
    EXPECT_FALSE(model::ForEachGroup(
        groups,
        [&](const TGroup& g) {
            seen << "+" + g.Name;
            // Returning false on entering A1 ends the walk at once, so A1a, A2, B and every leave
            // are missing and the walk returns false.
            return g.Name != "A1";
        },
        [&](const TGroup& g) { seen << "-" + g.Name; }));
    EXPECT_EQ(seen, QStringList({"+A", "+A1"}));

    seen.clear();
    // Each group's path is the root label followed by the name of every level down to the group,
    // joined with the given separator.
    model::ForEachGroupPath(groups, "Book", " - ",
                            [&](const TGroup&, const QString& path) { seen << path; });
    EXPECT_EQ(seen, QStringList({"Book - A", "Book - A - A1", "Book - A - A1 - A1a",
                                 "Book - A - A2", "Book - B"}));
}

}  // namespace
