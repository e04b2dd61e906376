#pragma once
// Reads the XML text of the session file without building a tree, so a file of any size costs
// little more memory than its text and the objects read from it.
//
// XmlDocument checks the whole text first (well-formed XML: one root element, matched tags,
// quoted attributes, known entities; comments, processing instructions, CDATA and a DOCTYPE
// are accepted), so reading never sees a broken file. XmlElement then reads one element the
// way the session readers look things up: the first child with a given name, scanning forward
// only as far as needed; its text is all character data inside it.
#include <QByteArray>
#include <QString>

#include <string_view>
#include <unordered_map>
#include <vector>

class XmlDocument {
public:
    // Takes the UTF-8 text. Check() must succeed before Root() is used.
    explicit XmlDocument(QByteArray utf8);
    // Empty when the text is well-formed; else why not, with the line and column.
    QString Check();

    std::string_view Text() const { return {text_.constData(), size_t(text_.size())}; }
    // Child elements of the element starting at `start`, for elements two levels below the
    // root (the session's lists); -1 for others.
    int ChildCount(size_t start) const;
    size_t RootStart() const { return rootStart_; }

private:
    QByteArray text_;
    size_t rootStart_ = 0;
    std::unordered_map<size_t, int> counts_;
};

class XmlElement {
public:
    // The element whose start tag begins at `start` ('<').
    XmlElement(const XmlDocument& doc, size_t start);

    // The text of the first child element named `name`; empty when there is none.
    QString Text(std::string_view name);
    // Calls f(item, position) for every child element of the first child named `name`.
    template <class F>
    void ForEach(std::string_view name, F f) {
        const Child* list = Find(name);
        if (!list) return;
        XmlElement l(doc_, list->start);
        int i = 0;
        for (size_t item = l.NextChildStart(); item != kNone; item = l.NextChildStart()) {
            XmlElement e(doc_, item);
            f(e, i++);
            l.pos_ = e.End();
        }
        SetEnd(name, l.End());
    }
    // Calls f(child) for the first child element named `name`; false when there is none.
    template <class F>
    bool With(std::string_view name, F f) {
        const Child* c = Find(name);
        if (!c) return false;
        XmlElement e(doc_, c->start);
        f(e);
        SetEnd(name, e.End());
        return true;
    }
    // Child elements of the first child named `name`, as the document counted them (-1 when
    // it did not count that element).
    int CountOf(std::string_view name);
    // The position just after this element's end.
    size_t End();

private:
    static constexpr size_t kNone = size_t(-1);
    struct Child {
        std::string_view name;
        size_t start;
        size_t end;  // kNone until known
    };
    const Child* Find(std::string_view name);
    void SetEnd(std::string_view name, size_t end);
    // Start of the next child element from pos_, or kNone at this element's end tag (which
    // it then passes, setting end_).
    size_t NextChildStart();

    const XmlDocument& doc_;
    std::string_view s_;
    size_t contentBegin_;  // kNone for an empty element (<name/>)
    size_t pos_;
    size_t end_ = kNone;
    std::vector<Child> seen_;
};
