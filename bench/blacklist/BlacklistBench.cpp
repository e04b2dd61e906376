// Wall-clock times of the blacklist window on a session of 100 000 contacts (20 books of 10
// groups with a subgroup each), a tenth of them blacklisted, 10 000 of them also in a second
// book and in a mailing. Runs on the offscreen platform unless told otherwise; prints the
// median of five runs of each step.
#include <QApplication>
#include <QElapsedTimer>

#include <time.h>

#include <algorithm>
#include <cstdio>
#include <vector>

#include "contacts/forms/TIgnorListForm.h"
#include "model/Blacklist.h"
#include "model/TSession.h"
#include "tests/support/TestShell.h"
#include "ui/ProgressPanel.h"
#include "ui/Shell.h"

namespace {

constexpr int kContacts = 100000;
constexpr int kBooks = 20;
constexpr int kGroups = 10;

ContactPtr Contact(int i) {
    auto c = std::make_shared<TContact>();
    c->Phon = QStringLiteral("+79%1").arg(i, 9, 10, QLatin1Char('0'));
    c->LName = QStringLiteral("Фамилия%1").arg(i % 977);
    c->FName = QStringLiteral("Имя%1").arg(i % 97);
    c->Status1 = i % 10 == 0 ? 1 : 0;
    return c;
}

void Build(TSession& s) {
    const int perBook = kContacts / kBooks;
    s.Mailings.push_back(std::make_unique<TMailing>());
    for (int b = 0; b < kBooks; ++b) {
        s.ABooks.push_back(std::make_unique<TABook>());
        TABook& book = *s.ABooks.back();
        for (int g = 0; g < kGroups; ++g) {
            book.Groups.push_back(std::make_unique<TGroup>());
            book.Groups.back()->SubGroups.push_back(std::make_unique<TGroup>());
        }
        for (int k = 0; k < perBook; ++k) {
            const int i = b * perBook + k;
            ContactPtr c = Contact(i);
            if (k % 2 == 0) {
                book.Contacts.push_back(c);
            } else {
                TGroup& g = *book.Groups[static_cast<std::size_t>(k % kGroups)];
                (k % 4 == 1 ? g : *g.SubGroups[0]).Contacts.push_back(c);
            }
            if (i % 10 == 3) {  // the same phone in the next book and in the mailing
                s.ABooks[0]->Contacts.push_back(Contact(i));
                s.Mailings[0]->Contacts.push_back(c);
            }
        }
    }
}

// Wall clock and this thread's CPU time, in milliseconds since Restart. The machine may be
// shared: the CPU time tells what the step costs, the wall clock what the user waits.
class Stopwatch {
public:
    Stopwatch() { Restart(); }
    void Restart() {
        wall_.restart();
        cpu_ = Cpu();
    }
    double Wall() const { return wall_.nsecsElapsed() / 1e6; }
    double CpuMs() const { return Cpu() - cpu_; }

private:
    static double Cpu() {
        timespec ts{};
        clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
        return ts.tv_sec * 1e3 + ts.tv_nsec / 1e6;
    }
    QElapsedTimer wall_;
    double cpu_ = 0;
};

struct Times {
    std::vector<double> wall;
    std::vector<double> cpu;
    void Add(const Stopwatch& t) {
        wall.push_back(t.Wall());
        cpu.push_back(t.CpuMs());
    }
};

double Median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

}  // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    TSession s;
    Build(s);
    testsupport::TestShell shell{s, {.silentMessages = true, .windowless = true}};
    Times open, invert, done, anywhere, phones;
    int rows = 0;
    for (int run = 0; run < 5; ++run) {
        Stopwatch t;
        {
            TIgnorListForm w(s, shell);
            w.show();
            QCoreApplication::processEvents();
            open.Add(t);
            rows = w.RzListView1->Items().Count();
            t.Restart();
            w.RzButton9->click();
            QCoreApplication::processEvents();
            invert.Add(t);
            t.Restart();
            w.RzButton1->click();
            QCoreApplication::processEvents();
            done.Add(t);
        }
        t.Restart();
        volatile bool hit = blacklist::IsBlacklistedAnywhere(s, QStringLiteral("+70000000000"));
        (void)hit;
        anywhere.Add(t);
        t.Restart();
        volatile auto n = blacklist::BlacklistedPhones(s).size();
        (void)n;
        phones.Add(t);
    }
    std::printf("rows in the window: %d; median of 5 runs, wall / CPU ms\n", rows);
    auto line = [](const char* what, const Times& x) {
        std::printf("%-34s %8.1f / %8.1f\n", what, Median(x.wall), Median(x.cpu));
    };
    line("open (fill, check marks)", open);
    line("invert all check marks", invert);
    line("done: flags on every copy", done);
    line("IsBlacklistedAnywhere, a miss", anywhere);
    line("BlacklistedPhones", phones);
    return 0;
}
