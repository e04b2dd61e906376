#pragma once
// Labels and images that act as buttons. One left click (pressed and released over the widget)
// runs the action exactly once, and the click goes no further.
#include <functional>

class QWidget;

namespace ui {

// Runs `action` on every left click of `w`. The watcher is owned by `w`.
void OnClick(QWidget* w, std::function<void()> action);
// Calls `hover(true)` when the pointer enters `w` and `hover(false)` when it leaves.
void OnHover(QWidget* w, std::function<void(bool inside)> hover);

}  // namespace ui
