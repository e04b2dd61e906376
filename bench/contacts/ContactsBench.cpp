// The contacts section on a session of 100 000 contacts (20 books of 10 groups with two
// subgroups each) plus one book holding 100 000 contacts of its own: selecting that book
// (information panel and list shown), searching "ива", the filter on and off, sorting by a
// column, copying 10 000 selected contacts into a book of 100 000, and refreshing every node
// text of the tree. Each figure is the best of the repeats.
// Run: QT_QPA_PLATFORM=offscreen bench/bench_contacts [repeats]
#include <QApplication>
#include <QElapsedTimer>
#include <QImage>

#include <algorithm>
#include <cstdio>
#include <functional>

#include "bench/support/WidgetBench.h"
#include "contacts/forms/ContactsPage.h"
#include "model/TSession.h"
#include "tests/support/ModelBuilders.h"
#include "tests/support/TestShell.h"
#include "ui/MessageBox.h"
#include "ui/forms/TreePresentation.h"

namespace {

using benchsupport::Best;
using benchsupport::Paint;

const char* const kSurnames[] = {"Иванов", "Петров",   "Сидоров", "Кузнецов", "Смирнов",
                                 "Попов",  "Васильев", "Соколов", "Михайлов", "Новиков"};

ContactPtr MakeContact(int i) {
    return testsupport::Contact(QStringLiteral("+79%1").arg(i, 9, 10, QLatin1Char('0')),
                                {.LName = QString::fromUtf8(kSurnames[i % 10]),
                                 .FName = QStringLiteral("Пётр"),
                                 .MName = QStringLiteral("Сергеевич")});
}

using testsupport::AddBook;
using testsupport::AddGroup;

void BuildSession(TSession& s) {
    int next = 0;
    // 20 books x 10 groups x (own + 2 subgroups): 99 600 contacts in 600 lists.
    for (int b = 0; b < 20; ++b) {
        TABook& book = *AddBook(s, QStringLiteral("Книга %1").arg(b));
        for (int g = 0; g < 10; ++g) {
            TGroup* group = AddGroup(book.Groups, QStringLiteral("Группа %1").arg(g));
            TGroup* subs[] = {AddGroup(group->SubGroups, QStringLiteral("Подгруппа 1")),
                              AddGroup(group->SubGroups, QStringLiteral("Подгруппа 2"))};
            for (int k = 0; k < 166; ++k) {
                group->Contacts.push_back(MakeContact(next++));
                subs[0]->Contacts.push_back(MakeContact(next++));
                subs[1]->Contacts.push_back(MakeContact(next++));
            }
        }
    }
    // Top up to 100 000 in the first book's own contacts.
    while (next < 100000) s.ABooks[0]->Contacts.push_back(MakeContact(next++));
    TABook* big = AddBook(s, QStringLiteral("Большая книга"));
    for (int i = 0; i < 100000; ++i) big->Contacts.push_back(MakeContact(i + 500000));
}

}  // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM",
            qgetenv("QT_QPA_PLATFORM").isEmpty() ? "offscreen" : qgetenv("QT_QPA_PLATFORM"));
    QApplication app(argc, argv);
    const int repeats = argc > 1 ? std::max(1, atoi(argv[1])) : 3;
    ui::MessageBox::setAutoAnswer(0);

    TSession session;
    BuildSession(session);
    testsupport::TestShell shell{session, {.windowless = true}};
    ContactsPage page(session, shell);
    page.resize(1100, 700);
    page.show();
    emit shell.events.contactsChanged();
    Paint(page);
    ui::TreeView* tree = page.RzTreeView2();
    ui::TreeNode* big = tree->FindData(session.ABooks.back().get());
    ui::TreeNode* first = tree->Item(1);
    ui::SearchBar* bar = page.SearchRow();

    auto select = [&](ui::TreeNode* node) {
        tree->SetSelected(node);
        tree->Click();
        Paint(page);
    };
    const double selectBig = Best(
        repeats, [&] { select(first); }, [&] { select(big); });
    const double search = Best(
        repeats, [&] { bar->SearchBox()->setText(QStringLiteral("ива")); },
        [&] {
            bar->Find();
            Paint(page);
        });
    const int found = static_cast<int>(bar->Matches().size());
    double filterOn = 1e9;
    double filterOff = 1e9;
    for (int r = 0; r < repeats; ++r) {
        bar->SearchBox()->setText(QStringLiteral("ива"));
        QElapsedTimer t;
        t.start();
        bar->FilterButton()->click();
        Paint(page);
        filterOn = std::min(filterOn, t.nsecsElapsed() / 1e9);
        t.restart();
        bar->FilterButton()->click();
        Paint(page);
        filterOff = std::min(filterOff, t.nsecsElapsed() / 1e9);
    }
    const double sort = Best(repeats, {}, [&] {
        page.RzListView1ColumnClick(1);
        Paint(page);
    });
    const double refresh = Best(repeats, {}, [&] { page.RefreshNodeTexts(); });

    // Copy 10 000 contacts of the first book into the big one (each run into a fresh copy of
    // the big book's 100 000 contacts).
    const ContactList original = session.ABooks.back()->Contacts;
    double copy = 1e9;
    for (int r = 0; r < repeats; ++r) {
        session.ABooks.back()->Contacts = original;
        select(first);
        ui::ReportList* list = page.RzListView1();
        list->ClearSelection();
        for (int i = 0; i < 10000 && i < list->Items().Count(); ++i)
            list->Items()[i].SetSelected(true);
        page.PopupMenu1Popup();
        QAction* target = page.CopyMenu()->actions().at(page.CopyMenu()->actions().size() - 1);
        QElapsedTimer t;
        t.start();
        page.PopupMenuItemClick(target);
        copy = std::min(copy, t.nsecsElapsed() / 1e9);
    }

    std::printf("contacts section, 100 000-contact session + a book of 100 000 (best of %d)\n",
                repeats);
    std::printf("  select the big book (panel + list)  %8.3f s   (target < 0.3)\n", selectBig);
    std::printf("  search \"ива\" (%d matches)        %8.3f s   (target < 0.1)\n", found, search);
    std::printf("  filter on                           %8.3f s   (target < 0.3)\n", filterOn);
    std::printf("  filter off (reload)                 %8.3f s\n", filterOff);
    std::printf("  sort by a column                    %8.3f s   (target < 0.3)\n", sort);
    std::printf("  copy 10 000 into a book of 100 000  %8.3f s   (target < 0.5)\n", copy);
    std::printf("  refresh every node text (%d nodes) %8.3f s   (target < 0.05)\n", tree->Count(),
                refresh);
    return 0;
}
