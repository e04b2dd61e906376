// Text file encodings, the balance text, and carrying changed contact data to the other copies
// of many phones at once.
#include "model/Blacklist.h"
#include "model/ContactUpdates.h"
#include "model/Cp1251.h"
#include "model/Numbers.h"
#include "model/TSession.h"
#include "model/TextFile.h"
#include "tests/support/ModelBuilders.h"
#include "tests/support/TestSupport.h"

namespace {

using textfile::Encoding;
using testsupport::AddBook;
using testsupport::AddGroup;
using testsupport::Contact;

struct EncodingCase {
    const char* name;
    QByteArray bytes;
    Encoding encoding;
    QString text;
};

class TextFileEncoding : public ::testing::TestWithParam<EncodingCase> {};

TEST_P(TextFileEncoding, detectsAndDecodes) {
    // Starts value-initialised and is then compared with the expected encoding, so DecodeDetected
    // must write it through the pointer.
    Encoding used{};
    EXPECT_EQ(textfile::DecodeDetected(GetParam().bytes, &used), GetParam().text);
    EXPECT_EQ(used, GetParam().encoding);
}

// A byte-order mark picks its encoding. Without one, only strictly valid UTF-8 counts as UTF-8,
// and overlong or cut sequences fall back to Windows-1251. Pure ASCII and empty input are also
// reported as Windows-1251.
INSTANTIATE_TEST_SUITE_P(
    Rule, TextFileEncoding,
    ::testing::Values(
        EncodingCase{"utf8_mark", "\xEF\xBB\xBFЁж", Encoding::Utf8Bom, "Ёж"},
        EncodingCase{"utf16le_mark", QByteArray("\xFF\xFE\x01\x04;\x00", 6), Encoding::Utf16LeBom,
                     "Ё;"},
        EncodingCase{"utf16be_mark", QByteArray("\xFE\xFF\x04\x01\x00;", 6), Encoding::Utf16BeBom,
                     "Ё;"},
        EncodingCase{"valid_utf8", "Иван;1", Encoding::Utf8, "Иван;1"},
        EncodingCase{"cp1251", "\xC8\xE2\xE0\xED;\xB8", Encoding::Windows1251, "Иван;ё"},
        EncodingCase{"ascii", "a;b", Encoding::Windows1251, "a;b"},
        EncodingCase{"overlong_utf8_is_not_utf8", "\xC0\x80", Encoding::Windows1251, "АЂ"},
        EncodingCase{"utf8_cut_in_a_letter", "\xD0\xB8\xD0", Encoding::Windows1251, "РёР"},
        EncodingCase{"empty", "", Encoding::Windows1251, ""}),
    [](const auto& i) { return std::string(i.param.name); });

TEST(Numbers, ReadBalance) {
    double v = -1;
    // A comma or a dot is accepted as the decimal mark, with surrounding blanks; empty input,
    // blanks only, letters or a trailing word fail.
    EXPECT_TRUE(numbers::ReadBalance(" 12,50 ", &v));
    EXPECT_DOUBLE_EQ(v, 12.5);
    EXPECT_TRUE(numbers::ReadBalance("-3.25", &v));
    EXPECT_DOUBLE_EQ(v, -3.25);
    for (const char* bad : {"", " ", "abc", "12 руб"}) EXPECT_FALSE(numbers::ReadBalance(bad, &v));
}

TEST(CopyFields, writesOnlyTheMaskAndTellsWhetherAnythingChanged) {
    TContact to;
    to.LName = "Старая";
    to.EMail = "a@b.ru";
    TContact from;
    from.LName = "Новая";
    from.FName = "Анна";
    from.Status1 = 1;
    // Only the fields in the mask are written; EMail and Status1 stay as they were. The call
    // returns true because a value changed.
    EXPECT_TRUE(model::CopyFields(to, from, model::kFieldLName | model::kFieldFName));
    EXPECT_EQ(to.LName, "Новая");
    EXPECT_EQ(to.FName, "Анна");
    EXPECT_EQ(to.EMail, "a@b.ru");
    EXPECT_EQ(to.Status1, 0);
    // LName already equals the source, so nothing changes and the result is false; copying a
    // contact onto itself with every bit set is false too.
    EXPECT_FALSE(model::CopyFields(to, from, model::kFieldLName));
    EXPECT_FALSE(model::CopyFields(to, to, ~0u));
    EXPECT_TRUE(model::CopyFields(to, from, model::kFieldStatus1));
    EXPECT_EQ(to.Status1, 1);
}

TEST(ContactUpdates, firstCopyOfEachPhoneInEveryListAndMailingTakesTheNamedFields) {
    TSession s;
    TABook* a = AddBook(s, "А");
    a->Contacts = {Contact("+71", "Источник"), Contact("+71", "Второй в книге")};
    TGroup* g = AddGroup(a->Groups, "Г");
    TGroup* deep = AddGroup(AddGroup(g->SubGroups, "П")->SubGroups, "ПП");
    deep->Contacts = {Contact("+72", {.LName = "Глубоко", .EMail = "x@y.ru"}), Contact("+71")};
    TABook* b = AddBook(s, "Б");
    b->Contacts = {Contact("+73", "Чужой"), Contact("+71", {.EMail = "b@b.ru"})};
    s.Mailings.push_back(std::make_unique<TMailing>());
    TMailing& m = *s.Mailings[0];
    m.Contacts = {a->Contacts[0], Contact("+72"), Contact("+72", "Второй получатель")};

    TContact newer;
    newer.LName = "Новая";
    newer.EMail = "new@mail.ru";
    a->Contacts[0]->LName = "Новая";
    model::ContactUpdates updates;
    // Each phone maps to a source contact and a field mask; for "+71" the source is the book's own
    // first contact.
    updates.insert("+71", {a->Contacts[0].get(), model::kFieldLName});
    updates.insert("+72", {&newer, model::kFieldLName});
    // 3 counts the copies that changed: both contacts in the deep subgroup and the second contact
    // in book Б. In book А the first copy is the source itself, and mailings are not touched here.
    EXPECT_EQ(model::CascadeUpdates(s, updates), 3);
    EXPECT_EQ(a->Contacts[1]->LName, "Второй в книге");  // not the first of its list
    EXPECT_EQ(deep->Contacts[0]->LName, "Новая");
    EXPECT_EQ(deep->Contacts[0]->EMail, "x@y.ru");
    EXPECT_EQ(deep->Contacts[1]->LName, "Новая");
    EXPECT_EQ(b->Contacts[0]->LName, "Чужой");
    EXPECT_EQ(b->Contacts[1]->LName, "Новая");
    EXPECT_EQ(b->Contacts[1]->EMail, "b@b.ru");

    // Only the first "+72" in the mailing changes, and only its LName; the first entry is the
    // source object itself, and the third is not the first copy.
    EXPECT_EQ(model::UpdateRecipients(s, updates), 1);  // the book's own object is the source
    EXPECT_EQ(m.Contacts[1]->LName, "Новая");
    EXPECT_EQ(m.Contacts[1]->EMail, "");
    EXPECT_EQ(m.Contacts[2]->LName, "Второй получатель");
    // An empty set of updates changes nothing and returns 0.
    EXPECT_EQ(model::CascadeUpdates(s, {}), 0);
}

}  // namespace
