/*
 * Keeps lines_ and objects_ in step: every method that adds, inserts, deletes, clears or replaces
 * lines changes objects_ at the same position, and name lookups scan the lines in order.
 */
#include "model/LineList.h"

#include "model/TextRules.h"

// lines_ is declared before objects_, so it is already filled when objects_ is sized from it; each
// line starts with no object.
LineList::LineList(QStringList lines) : lines_(std::move(lines)), objects_(lines_.size()) {}

int LineList::Add(const QString& line) { return AddObject(line, nullptr); }

int LineList::AddObject(const QString& line, std::shared_ptr<void> object) {
    lines_ << line;
    objects_.push_back(std::move(object));
    return Count() - 1;
}

void LineList::Insert(int i, const QString& line) {
    lines_.insert(i, line);
    objects_.insert(objects_.begin() + i, nullptr);
}

void LineList::Delete(int i) {
    lines_.removeAt(i);
    objects_.erase(objects_.begin() + i);
}

void LineList::Clear() {
    lines_.clear();
    objects_.clear();
}

int LineList::IndexOf(const QString& s) const {
    for (int i = 0; i < Count(); ++i)
        if (lines_[i].compare(s, Qt::CaseInsensitive) == 0) return i;
    return -1;
}

int LineList::IndexOfName(const QString& name) const {
    for (int i = 0; i < Count(); ++i) {
        const QString& l = lines_[i];
        const qsizetype eq = l.indexOf(u'=');
        // The name is compared untrimmed: "Key =1" does not match "Key".
        if (eq >= 0 && QStringView(l).left(eq).compare(name, Qt::CaseInsensitive) == 0) return i;
    }
    return -1;
}

QString LineList::Name(int i) const { return text::SplitNameValue(lines_[i]).name; }

QString LineList::ValueFromIndex(int i) const { return text::SplitNameValue(lines_[i]).value; }

QString LineList::Value(const QString& name) const {
    const int i = IndexOfName(name);
    return i < 0 ? QString() : ValueFromIndex(i);
}

void LineList::SetValue(const QString& name, const QString& value) {
    const int i = IndexOfName(name);
    if (value.isEmpty()) {
        if (i >= 0) Delete(i);
        return;
    }
    // A rewritten line takes the spelling of `name`: SetValue("KEY", "2") on "Key=1" gives
    // "KEY=2", and the line's object stays.
    if (i >= 0)
        lines_[i] = name + u'=' + value;
    else
        Add(name + u'=' + value);
}

QString LineList::Text() const { return text::JoinLines(lines_); }

void LineList::SetText(const QString& t) {
    lines_ = text::SplitLines(t);
    objects_.assign(static_cast<std::size_t>(lines_.size()), nullptr);
}
