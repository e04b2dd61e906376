// The recipient dialog on the large demo session (20 books of 10 groups with 2 subgroups each,
// 100 000 contacts, each also copied into a group or subgroup) plus one book of 10 000 contacts
// of its own, for the first demo mailing (10 000 recipients): opening the dialog (tree, marks,
// root panel, painted), showing the 10 000-contact book, checking it (10 000 recipients join)
// and unchecking it again, and checking a demo book (5 000 phones, 10 000 contact records).
// Each figure is the best of the repeats.
// Run: QT_QPA_PLATFORM=offscreen bench/bench_recipient_dialog [repeats]
#include <QApplication>
#include <QElapsedTimer>
#include <QImage>

#include <algorithm>
#include <cstdio>
#include <functional>

#include "bench/support/WidgetBench.h"
#include "messaging/forms/TAConForMForm.h"
#include "model/TMailing.h"
#include "model/TSession.h"
#include "tests/support/ModelBuilders.h"
#include "tests/support/TestShell.h"
#include "tools/vestrel-cli/commands/DemoData.h"
#include "ui/MessageBox.h"
#include "ui/Shell.h"

namespace {

using benchsupport::Best;
using benchsupport::Paint;

// The user sets a node's mark.
void Mark(ui::TreeNode* node, Qt::CheckState state) { node->setCheckState(0, state); }

}  // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM",
            qgetenv("QT_QPA_PLATFORM").isEmpty() ? "offscreen" : qgetenv("QT_QPA_PLATFORM"));
    QApplication app(argc, argv);
    const int repeats = argc > 1 ? std::max(1, atoi(argv[1])) : 3;
    ui::MessageBox::setAutoAnswer(0);

    TSession session;
    demo::Fill(session, demo::kLargeSession);
    TABook* extra = testsupport::AddBook(session, QStringLiteral("Клиенты 10 000"));
    for (int i = 0; i < 10000; ++i)
        extra->Contacts.push_back(testsupport::Contact(QStringLiteral("+79%1").arg(900000000 + i),
                                                       QStringLiteral("Кузнецов")));
    TMailing& mailing = *session.Mailings.front();
    const ContactList recipients = mailing.Contacts;
    testsupport::TestShell shell{session, {.windowless = true}};

    const double open = Best(
        repeats, [&] { mailing.Contacts = recipients; },
        [&] {
            TAConForMForm f(session, shell, &mailing);
            f.resize(900, 600);
            f.show();
            Paint(f);
        });

    TAConForMForm f(session, shell, &mailing);
    f.resize(900, 600);
    f.show();
    Paint(f);
    ui::CheckTree* tree = f.RzCheckTree1;
    ui::TreeNode* big = tree->FindData(extra);
    ui::TreeNode* demoBook = tree->FindData(session.ABooks[5].get());
    auto select = [&](ui::TreeNode* node) {
        tree->SetSelected(node);
        tree->Click();
        Paint(f);
    };
    const double show = Best(
        repeats, [&] { select(demoBook); }, [&] { select(big); });
    double check = 1e9;
    double uncheck = 1e9;
    for (int r = 0; r < repeats; ++r) {
        QElapsedTimer t;
        t.start();
        Mark(big, Qt::Checked);
        Paint(f);
        check = std::min(check, t.nsecsElapsed() / 1e9);
        t.restart();
        Mark(big, Qt::Unchecked);
        Paint(f);
        uncheck = std::min(uncheck, t.nsecsElapsed() / 1e9);
    }
    const std::size_t before = mailing.Contacts.size();
    select(demoBook);
    const double checkDemo = Best(
        repeats, [&] { Mark(demoBook, Qt::Unchecked); },
        [&] {
            Mark(demoBook, Qt::Checked);
            Paint(f);
        });

    std::printf("recipient dialog, 100 000-contact demo session, mailing of %zu (best of %d)\n",
                recipients.size(), repeats);
    std::printf("  open (tree, marks, root panel)          %8.3f s   (target < 1)\n", open);
    std::printf("  show a book of 10 000 (list + panel)    %8.3f s\n", show);
    std::printf("  check a book of 10 000 contacts         %8.3f s   (target < 0.3)\n", check);
    std::printf("  uncheck it again                        %8.3f s\n", uncheck);
    std::printf("  check a demo book (10 000 records)      %8.3f s   (%zu -> %zu recipients)\n",
                checkDemo, before, mailing.Contacts.size());
    return 0;
}
