#pragma once
// An ordered list of text lines, optionally a name=value dictionary, optionally with one
// attached object per line. The name of a line is the text before its first "="; names are
// looked up ignoring letter case. Lines without "=" have no name.
#include <QString>
#include <QStringList>

#include <memory>
#include <vector>

class LineList {
public:
    LineList() = default;
    explicit LineList(QStringList lines);

    int Count() const { return static_cast<int>(lines_.size()); }
    bool IsEmpty() const { return lines_.isEmpty(); }
    const QString& operator[](int i) const { return lines_[i]; }
    const QStringList& Lines() const { return lines_; }

    int Add(const QString& line);
    int AddObject(const QString& line, std::shared_ptr<void> object);
    void Insert(int i, const QString& line);
    void Set(int i, const QString& line) { lines_[i] = line; }
    void Delete(int i);
    void Clear();

    // Position of the first line equal to s ignoring letter case, or -1.
    int IndexOf(const QString& s) const;
    // Position of the first line whose name equals `name` ignoring letter case, or -1.
    int IndexOfName(const QString& name) const;
    QString Name(int i) const;
    QString ValueFromIndex(int i) const;
    // Value of the first line with that name; empty when there is none.
    QString Value(const QString& name) const;
    // Replaces the value of the first line with that name, or appends "name=value".
    // An empty value deletes the line.
    void SetValue(const QString& name, const QString& value);

    // Every line followed by CR LF.
    QString Text() const;
    // Replaces the lines by the lines of `text` (CR LF, LF or CR); objects are dropped.
    void SetText(const QString& text);

    template <class T>
    T* Object(int i) const {
        return static_cast<T*>(objects_[static_cast<std::size_t>(i)].get());
    }
    std::shared_ptr<void> ObjectPtr(int i) const { return objects_[static_cast<std::size_t>(i)]; }

private:
    QStringList lines_;
    std::vector<std::shared_ptr<void>> objects_;  // same length as lines_
};
