// Wall-clock times of the contact files at 100 000 contacts, each the best of the repeats:
// the vCard file of 100 000 contacts written and read; a legacy database of 100 000 customers
// in 100 groups (a tenth blacklisted) read, turned into groups and added to a session; the
// backup text of 100 000 contacts (20 books of 10 groups with a subgroup each) built, and
// read and restored as the service returns it.
// Beside each time: how far the resident memory rose above what it was before the step (the
// peak over the repeats, Linux /proc; the step's result is dropped before each repeat).
// Run: build/bench/contactfiles_bench [repeats]
#include <QCoreApplication>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>

#include <cstdio>
#include <cstring>
#include <cstdlib>
#include <functional>

#include <malloc.h>

#include "bench/support/WidgetBench.h"
#include "contacts/ImportApply.h"
#include "contacts/legacydb/LegacyImport.h"
#include "contacts/vcard/VCard.h"
#include "model/ContactBackup.h"
#include "model/TSession.h"
#include "tests/support/ModelBuilders.h"

namespace {

using benchsupport::Best;

// Each data set has 100 000 contacts.
constexpr int kContacts = 100000;

const char* const kSurnames[] = {"Иванов", "Петров",   "Сидоров", "Кузнецов", "Смирнов",
                                 "Попов",  "Васильев", "Соколов", "Михайлов", "Новиков"};

TContact Person(int i) {
    TContact c;
    // i is padded to nine digits: i = 42 gives "+79000000042", so every phone is distinct.
    c.Phon = QStringLiteral("+79%1").arg(i, 9, 10, QLatin1Char('0'));
    c.LName = QString::fromUtf8(kSurnames[i % 10]);
    c.FName = QStringLiteral("Пётр");
    c.MName = QStringLiteral("Сергеевич");
    // E-mail is set when i is a multiple of 3, the birth date when a multiple of 5 (30000 + i %
    // 9000), and the note when a multiple of 7.
    c.EMail = i % 3 ? QString() : QStringLiteral("client%1@example.ru").arg(i);
    c.BDate = i % 5 ? 0 : 30000 + i % 9000;
    c.Info = i % 7 ? QString() : QStringLiteral("Постоянный клиент; скидка 5%");
    return c;
}

// A value of /proc/self/status in kB ("VmRSS", "VmHWM"), or 0.
long StatusKb(const char* key) {
    std::FILE* f = std::fopen("/proc/self/status", "r");
    if (!f) return 0;
    char line[256];
    long kb = 0;
    const std::size_t n = std::strlen(key);
    while (std::fgets(line, sizeof line, f))
        if (std::strncmp(line, key, n) == 0 && line[n] == ':') kb = std::atol(line + n + 1);
    std::fclose(f);
    return kb;
}

// The time of the step (best of the repeats) and the rise of resident memory during it.
struct Measured {
    double seconds = 0;
    double peakMb = 0;
};

Measured Measure(int repeats, const std::function<void()>& prepare,
                 const std::function<void()>& run) {
    // Prepare runs once before the baseline, so the result of an earlier step is already dropped
    // when the baseline is taken.
    if (prepare) prepare();
    ::malloc_trim(0);  // freed memory goes back to the system, so its reuse counts as a rise
    const long before = StatusKb("VmRSS");
    // Writing "5" to clear_refs resets the peak resident size VmHWM to the current size. The peak
    // read afterwards then covers only the repeats.
    if (std::FILE* f = std::fopen("/proc/self/clear_refs", "w")) {  // VmHWM starts again
        std::fputs("5", f);
        std::fclose(f);
    }
    Measured m;
    m.seconds = Best(repeats, prepare, run);
    // The rise is the peak during the repeats minus the size before them, in kB turned into MB.
    m.peakMb = (StatusKb("VmHWM") - before) / 1024.0;
    return m;
}

void Report(const char* what, const Measured& m, double target) {
    // "SLOW" is added whenever the best time is not under the target.
    std::printf("%-44s %8.3f s  (target < %.1f s)  memory +%.0f MB%s\n", what, m.seconds, target,
                m.peakMb, m.seconds < target ? "" : "  SLOW");
}

void VCards(int repeats) {
    std::vector<TContact> contacts;
    for (int i = 0; i < kContacts; ++i) contacts.push_back(Person(i));
    QByteArray file;
    Report("vCard: 100 000 contacts written",
           Measure(repeats, [&] { file.clear(); }, [&] { file = vcard::WriteCards(contacts); }),
           1.0);
    std::vector<TContact> read;
    Report("vCard: 100 000 contacts read",
           Measure(repeats, [&] { read = {}; }, [&] { read = vcard::ReadCards(file); }), 1.0);
    // The count is compared so that a fast but incomplete read shows up.
    if (read.size() != contacts.size()) std::printf("  read %zu cards!\n", read.size());
    std::printf("  (file of %.1f MB)\n", file.size() / 1e6);
}

bool WriteLegacyDatabase(const QString& dir, QString* path) {
    QJsonArray groups, customers, blacklist;
    for (int g = 1; g <= 100; ++g)
        groups.append(QJsonArray{g, g <= 10 ? 0 : (g - 1) / 10, QStringLiteral("Группа %1").arg(g),
                                 QStringLiteral("Описание группы %1").arg(g)});
    for (int i = 0; i < kContacts; ++i) {
        const TContact p = Person(i);
        // The customer row holds its group (1 + i % 100) and a phone written as "8 9…". The
        // blacklist row, made only for every tenth i, uses the "+79…" form.
        customers.append(QJsonArray{1 + i % 100, QStringLiteral("8 9%1").arg(i, 9, 10, QLatin1Char('0')),
                                    p.FName, p.LName, p.MName});
        if (i % 10 == 0) blacklist.append(QJsonArray{p.Phon});
    }
    const QJsonObject content{{"jet", 4},
                           {"tables", QJsonArray{QJsonObject{{"name", "tGroupCustomer"}, {"rows", groups}},
                                                 QJsonObject{{"name", "tCustomer"}, {"rows", customers}},
                                                 QJsonObject{{"name", "BlackList"}, {"rows", blacklist}}}}};
    QFile json(dir + "/legacy.json");
    if (!json.open(QIODevice::WriteOnly)) return false;
    json.write(QJsonDocument(content).toJson(QJsonDocument::Compact));
    json.close();
    *path = dir + "/legacy.mdb";
    QProcess make;
    make.setProcessChannelMode(QProcess::ForwardedChannels);
    // The JSON is turned into the database file by the make_mdb.py script named by MAKE_MDB, run
    // with python3. It may take up to 600 000 ms, ten minutes. A timeout or nonzero exit fails the
    // step.
    make.start("/usr/bin/python3", {MAKE_MDB, *path, json.fileName()});
    return make.waitForFinished(600000) && make.exitCode() == 0;
}

void LegacyDatabase(int repeats) {
    QTemporaryDir dir;
    QString path;
    if (!WriteLegacyDatabase(dir.path(), &path)) {
        std::printf("legacy database: make_mdb.py failed\n");
        return;
    }
    // The result of this step is reused below, so the adding step is timed without reading.
    legacydb::LegacyRead read;
    Report("legacy database: 100 000 customers read",
           Measure(repeats, [&] { read = {}; }, [&] { read = legacydb::ReadLegacyImport(path); }),
           2.0);
    std::unique_ptr<TSession> session;
    int added = 0;
    Report("legacy database: added to a session",
           Measure(repeats, [&] { session = std::make_unique<TSession>(); },
                [&] { added = contacts::ApplyLegacyImport(*session, nullptr, read.imported).added; }),
           2.0);
    // This step times reading and adding together, the cost a user waits for in one import.
    Report("legacy database: read and added",
           Measure(repeats, [&] { session = std::make_unique<TSession>(); },
                [&] {
                    const legacydb::LegacyRead r = legacydb::ReadLegacyImport(path);
                    added = contacts::ApplyLegacyImport(*session, nullptr, r.imported).added;
                }),
           2.0);
    // added comes from the last step; read.error is printed to explain a shortfall.
    if (added != kContacts) std::printf("  added %d contacts! %s\n", added, qPrintable(read.error));
    std::printf("  (file of %.1f MB)\n", QFileInfo(path).size() / 1e6);
}

void Backup(int repeats) {
    TSession s;
    int next = 0;
    for (int b = 0; b < 20; ++b) {
        TABook* book = testsupport::AddBook(s, QStringLiteral("Книга %1").arg(b));
        for (int g = 0; g < 10; ++g) {
            TGroup* group = testsupport::AddGroup(book->Groups, QStringLiteral("Группа %1").arg(g));
            TGroup* sub = testsupport::AddGroup(group->SubGroups, QStringLiteral("Подгруппа"));
            // Each pass adds one contact to the group and one to its subgroup: 250 passes × 2 × 10
            // groups × 20 books = 100 000, so next ends at 100 000.
            for (int k = 0; k < kContacts / 400; ++k) {
                group->Contacts.push_back(std::make_shared<TContact>(Person(next++)));
                sub->Contacts.push_back(std::make_shared<TContact>(Person(next++)));
            }
        }
    }
    backup::BackupText text;
    Report("backup: text of 100 000 contacts built",
           Measure(repeats, [&] { text = {}; }, [&] { text = backup::BuildBackupText(s.ABooks); }),
           0.3);
    // Spaces become "++", the form in which the service returns the text.
    const QString returned = QString(text.text).replace(u' ', QStringLiteral("++"));
    std::unique_ptr<TSession> restored;
    int added = 0;
    Report("backup: read and restored",
           Measure(repeats, [&] { restored = std::make_unique<TSession>(); },
                [&] {
                    const backup::ReadResult r = backup::ReadBackupText(returned);
                    added = backup::RestoreBackup(*restored, r.books, 45000);
                }),
           1.0);
    // The restored count is checked against every contact that was built.
    if (added != next) std::printf("  restored %d of %d contacts!\n", added, next);
    std::printf("  (text of %.1f MB)\n", text.text.size() * 2 / 1e6);
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    // Three repeats by default; an argument below 1, or one that is not a number, gives one.
    const int repeats = argc > 1 ? std::max(1, std::atoi(argv[1])) : 3;
    VCards(repeats);
    Backup(repeats);
    LegacyDatabase(repeats);
    return 0;
}
