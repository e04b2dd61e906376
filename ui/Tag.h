#pragma once
// The integer "tag" every control carries in the original design (a step counter, a mode, a
// position). Kept as a dynamic property so any QObject can hold one; 0 until set.
#include <QObject>
#include <QVariant>

namespace ui {

inline int Tag(const QObject* o) { return o ? o->property("Tag").toInt() : 0; }
inline void SetTag(QObject* o, int tag) {
    if (o) o->setProperty("Tag", tag);
}

}  // namespace ui
