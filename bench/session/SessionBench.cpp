// Benchmark of the session file: a generated session of 100 000 contacts (20 books x 10
// groups with subgroups, Cyrillic names, 5 mailings of 10 000 recipients).
//
//   session_bench generate FILE   writes the session file
//   session_bench load FILE       times TSession::LoadFromXML
//   session_bench save FILE       generates the session again and times TSession::Save
//   session_bench periodic FILE   generates the session again and times five periodic saves
//                                 (SessionSaver): the main thread's part (the snapshot and the
//                                 start of the worker, snapshot_ms alone beside it) and the
//                                 worker's part (sort, encode, write), each as min/median/max
//
// Each prints "name=value" lines, peak resident memory included (one phase per process, so
// the figure belongs to that phase). scripts/bench-session runs the three and xmllint.
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFileInfo>

#include <sys/resource.h>
#include <algorithm>
#include <cstdio>
#include <vector>

#include "app/SessionSaver.h"
#include "model/SessionSnapshot.h"
#include "model/TSession.h"
#include "tools/vestrel-cli/commands/DemoData.h"

namespace {

long PeakRssMb() {
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return u.ru_maxrss / 1024;
}

long CountGroups(const GroupList& groups, long* contacts) {
    long n = 0;
    for (const auto& g : groups) {
        *contacts += static_cast<long>(g->Contacts.size());
        n += 1 + CountGroups(g->SubGroups, contacts);
    }
    return n;
}

void PrintShape(const TSession& s) {
    long contacts = 0, groups = 0, recipients = 0;
    for (const auto& b : s.ABooks) {
        contacts += static_cast<long>(b->Contacts.size());
        groups += CountGroups(b->Groups, &contacts);
    }
    for (const auto& m : s.Mailings) recipients += static_cast<long>(m->Contacts.size());
    std::printf("books=%zu\ngroups=%ld\ncontact_records=%ld\nrecipients=%ld\n", s.ABooks.size(),
                groups, contacts, recipients);
}

int SaveTo(TSession& s, const QString& file, qint64* ms) {
    const QFileInfo out(file);
    s.SetSessionsFolder(out.absolutePath());
    QElapsedTimer t;
    t.start();
    const int r = s.Save(out.fileName());
    *ms = t.elapsed();
    return r;
}

void PrintSpread(const char* name, std::vector<double> ms) {
    std::sort(ms.begin(), ms.end());
    std::printf("%s_min=%.1f\n%s_median=%.1f\n%s_max=%.1f\n", name, ms.front(), name,
                ms[ms.size() / 2], name, ms.back());
}

// Periodic saves as the window runs them: the main thread waits in StartPeriodicSave (the
// snapshot and the start of the worker); the rest, up to the hand-over of the result on the
// main thread (a few microseconds there), is the worker's.
int Periodic(TSession& s, const QString& file) {
    const QFileInfo out(file);
    s.SetSessionsFolder(out.absolutePath());
    std::vector<double> mainMs, snapshotMs, workerMs;
    for (int round = 0; round < 5; ++round) {
        QElapsedTimer t;
        t.start();
        std::unique_ptr<TSession> snapshot = sessionfile::TakeSnapshot(s);
        snapshotMs.push_back(t.nsecsElapsed() / 1e6);
        snapshot.reset();

        SessionSaver saver(s);
        saver.SetLoaded(true);
        int result = -1;
        double handedOverMs = 0;
        QObject::connect(&saver, &SessionSaver::periodicSaveFinished, [&](int r) {
            result = r;
            handedOverMs = t.nsecsElapsed() / 1e6;
        });
        t.restart();
        if (!saver.StartPeriodicSave()) return 1;
        const double startMs = t.nsecsElapsed() / 1e6;
        while (saver.PeriodicSaveRunning())
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
        if (result != 0) return 1;
        mainMs.push_back(startMs);
        workerMs.push_back(handedOverMs - startMs);
    }
    PrintSpread("periodic_main_thread_ms", mainMs);
    PrintSpread("periodic_snapshot_ms", snapshotMs);
    PrintSpread("periodic_worker_ms", workerMs);
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments().mid(1);
    if (args.size() != 2) {
        std::fprintf(stderr, "usage: session_bench generate|load|save|periodic FILE\n");
        return 2;
    }
    const QString& mode = args[0];
    const QString& file = args[1];
    TSession s;
    s.OnError = [](const QString& e) { std::fprintf(stderr, "error: %s\n", qPrintable(e)); };
    qint64 ms = 0;
    if (mode == QLatin1String("periodic")) {
        demo::Fill(s, demo::kLargeSession);
        if (Periodic(s, file) != 0) return 1;
        PrintShape(s);
    } else if (mode == QLatin1String("generate") || mode == QLatin1String("save")) {
        demo::Fill(s, demo::kLargeSession);
        if (SaveTo(s, file, &ms) != 0) return 1;
        if (mode == QLatin1String("save")) {
            // A second save of the same session (warm allocator and caches).
            qint64 again = 0;
            if (SaveTo(s, file, &again) != 0) return 1;
            std::printf("save_ms=%lld\nsave_again_ms=%lld\n", ms, again);
        }
        std::printf("file_bytes=%lld\n", QFileInfo(file).size());
        PrintShape(s);
    } else if (mode == QLatin1String("load")) {
        QElapsedTimer t;
        t.start();
        const int r = s.LoadFromXML(file);
        ms = t.elapsed();
        if (r != 0) return 1;
        std::printf("load_ms=%lld\n", ms);
        PrintShape(s);
    } else {
        std::fprintf(stderr, "unknown mode\n");
        return 2;
    }
    std::printf("peak_rss_mb=%ld\n", PeakRssMb());
    return 0;
}
