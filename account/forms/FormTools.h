#pragma once
// Small pieces the account side's pages and dialogs share: named group boxes, the colours of a
// required field, and event watchers that call a handler when a widget is shown or a key is
// pressed in it.
#include <QEvent>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QObject>

#include <functional>

namespace account {

inline QGroupBox* Group(const QString& name, const QString& caption, QWidget* parent) {
    auto* box = new QGroupBox(caption, parent);
    box->setObjectName(name);
    return box;
}

// Frame and font of a field in one colour ("#008000" green when filled, "#FF0000" red or
// "#FF8040" orange when not).
inline void MarkField(QWidget* edit, const char* colour) {
    edit->setStyleSheet(
        QStringLiteral("%1 { color: %2; border: 1px solid %2; padding: 2px; }")
            .arg(QLatin1String(edit->metaObject()->className()), QLatin1String(colour)));
}

// A required field: green when filled, red when empty.
inline void MarkFilled(QWidget* edit, bool filled) {
    MarkField(edit, filled ? "#008000" : "#FF0000");
}

// Calls `onShow` whenever the watched widget is shown (a tab page: its tab chosen, or its
// section opened with it as the current tab).
class ShowWatcher : public QObject {
public:
    ShowWatcher(QObject* parent, std::function<void()> onShow)
        : QObject(parent), onShow_(std::move(onShow)) {}
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Show) onShow_();
        return QObject::eventFilter(watched, event);
    }

private:
    std::function<void()> onShow_;
};

// Hands every key pressed in the watched widget to `onKey`, which tells whether it took it.
class KeyWatcher : public QObject {
public:
    KeyWatcher(QObject* parent, std::function<bool(QKeyEvent*)> onKey)
        : QObject(parent), onKey_(std::move(onKey)) {}
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::KeyPress) {
            auto* k = static_cast<QKeyEvent*>(event);
            k->ignore();
            if (onKey_(k)) return true;
            k->accept();
        }
        return QObject::eventFilter(watched, event);
    }

private:
    std::function<bool(QKeyEvent*)> onKey_;
};

}  // namespace account
