#pragma once
// Typing into a widget as key presses, Cyrillic included (QTest::keyClicks takes Latin-1 only).
// Header-only, for the GUI tests.
#include <QString>
#include <QTest>
#include <QWidget>

namespace testsupport {

inline void Type(QWidget* w, const QString& text) {
    for (QChar ch : text)
        QTest::sendKeyEvent(QTest::Click, w, Qt::Key_unknown, QString(ch), Qt::NoModifier);
}

}  // namespace testsupport
