#include "contacts/import/ImportDestinations.h"

#include <utility>

#include "model/TSession.h"

namespace csvimport {

ContactList& ImportDestination::Contacts() const { return group ? group->Contacts : book->Contacts; }

std::vector<ImportDestination> ImportDestinations(TSession& session) {
    std::vector<ImportDestination> list;
    for (const auto& book : session.ABooks) {
        if (!book) continue;
        list.push_back({book->Name, book.get(), nullptr});
        // Depth first with an explicit stack: each frame is a group list and the path to it.
        struct Frame {
            const GroupList* groups;
            std::size_t next;
            QString path;
        };
        std::vector<Frame> stack{{&book->Groups, 0, book->Name}};
        while (!stack.empty()) {
            Frame& f = stack.back();
            if (f.next == f.groups->size()) {
                stack.pop_back();
                continue;
            }
            TGroup* g = (*f.groups)[f.next++].get();
            if (!g) continue;
            QString path = f.path + QStringLiteral(" - ") + g->Name;
            list.push_back({path, book.get(), g});
            stack.push_back({&g->SubGroups, 0, std::move(path)});
        }
    }
    return list;
}

int IndexOfDestination(const std::vector<ImportDestination>& list, const TABook* book,
                       const TGroup* group) {
    for (std::size_t i = 0; i < list.size(); ++i) {
        const bool match = group ? list[i].group == group
                                 : (book && list[i].book == book && !list[i].group);
        if (match) return static_cast<int>(i);
    }
    return -1;
}

}  // namespace csvimport
