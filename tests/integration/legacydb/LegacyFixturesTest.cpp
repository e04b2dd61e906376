// Databases of the legacy program's layout (Jet 4, and Jet 3 in Windows-1251), written from
// the JSON beside them by tests/support/make_mdb.py and checked with mdbtools: imported into a
// session, they hold exactly the groups, contacts and blacklist marks of their JSON.
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <algorithm>

#include "contacts/ImportApply.h"
#include "contacts/legacydb/LegacyImport.h"
#include "model/TSession.h"
#include "tests/support/TestSupport.h"

namespace {

// The rows of a table of the JSON: a list in column order or an object by column name (a
// missing name is NULL); NULL becomes the empty text, numbers their decimal text.
QList<QStringList> Rows(const QJsonObject& content, const QString& table, const QStringList& columns) {
    QList<QStringList> rows;
    for (const QJsonValue& t : content["tables"].toArray()) {
        if (t["name"].toString() != table) continue;
        for (const QJsonValue& r : t["rows"].toArray()) {
            QStringList row;
            for (qsizetype i = 0; i < columns.size(); ++i) {
                const QJsonValue v = r.isArray() ? r.toArray().at(i) : r.toObject()[columns[i]];
                row << (v.isDouble() ? QString::number(v.toInteger()) : v.toString());
            }
            rows << row;
        }
    }
    return rows;
}

// Every group as "path of names (description)" and every contact as
// "path: phone|surname|first|patronymic|blacklisted".
void Walk(const GroupList& groups, const QString& above, QStringList& lines) {
    for (const auto& g : groups) {
        const QString path = above.isEmpty() ? g->Name : above + u'/' + g->Name;
        lines << path + QStringLiteral(" (") + g->Info + u')';
        for (const auto& c : g->Contacts)
            lines << path + QStringLiteral(": ") +
                         QStringList{c->Phon, c->LName, c->FName, c->MName,
                                     QString::number(c->Status1)}
                             .join(u'|');
        Walk(g->SubGroups, path, lines);
    }
}

// The same lines made from the JSON: groups under the group their ParentRoot names (these
// databases list parents first), phones normalised, blacklisted when BlackList holds them.
QStringList Expected(const QJsonObject& content) {
    const auto groups = Rows(content, "tGroupCustomer", {"ID", "ParentRoot", "NameGroup", "Description"});
    QHash<QString, QString> path;
    QStringList lines;
    for (const QStringList& g : groups) {
        const QString above = path.value(g[1]);
        path[g[0]] = above.isEmpty() ? g[2] : above + u'/' + g[2];
        lines << path[g[0]] + QStringLiteral(" (") + g[3] + u')';
    }
    QSet<QString> blacklist;
    for (const QStringList& b : Rows(content, "BlackList", {"Phone"}))
        blacklist << TContact::ClearPhon(b[0]);
    for (const QStringList& c : Rows(content, "tCustomer",
                                     {"IDGroup", "PhoneCust", "NameCust", "SurnameCust", "Name2Cust"})) {
        const QString phone = TContact::ClearPhon(c[1]);
        lines << path[c[0]] + QStringLiteral(": ") +
                     QStringList{phone, c[3], c[2], c[4],
                                 blacklist.contains(phone) && !phone.isEmpty() ? "1" : "0"}
                         .join(u'|');
    }
    return lines;
}

class Fixture : public ::testing::TestWithParam<const char*> {};

TEST_P(Fixture, importsExactlyItsJsonContent) {
    const QString base = testsupport::DataFolder() + "/mdb/" + QString::fromUtf8(GetParam());
    const QJsonObject content =
        QJsonDocument::fromJson(testsupport::ReadFile(base + ".json")).object();
    ASSERT_FALSE(content.isEmpty());
    const legacydb::LegacyRead read = legacydb::ReadLegacyImport(base + ".mdb");
    ASSERT_TRUE(read.ok) << read.error.toStdString();
    TSession session;
    const contacts::LegacyApplied applied =
        contacts::ApplyLegacyImport(session, nullptr, read.imported);
    EXPECT_EQ(applied.added, Rows(content, "tCustomer", {"IDGroup"}).size());
    QStringList got;
    Walk(applied.book->Groups, {}, got);
    QStringList want = Expected(content);
    std::sort(got.begin(), got.end());
    std::sort(want.begin(), want.end());
    EXPECT_EQ(got, want);
    EXPECT_TRUE(applied.book->Contacts.empty());
}

INSTANTIATE_TEST_SUITE_P(Databases, Fixture, ::testing::Values("small", "small-jet3"),
                         [](const auto& info) {
                             return std::string(info.param) == "small" ? "jet4" : "jet3";
                         });

}  // namespace
