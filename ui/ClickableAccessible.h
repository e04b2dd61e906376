#pragma once
// Labels and pictures that act as buttons (ui::OnClick) are buttons to screen readers too:
// role Button, the press action (a left click, as the mouse gives it) and a name: the
// accessible name when one is set, else the label's text, else its hint (tool tip), so an
// icon-only picture is read by its hint.
class QWidget;

namespace ui {

// Marks `w` as acting on a click (done by OnClick).
void MarkClickableForAccessibility(QWidget* w);
bool IsClickable(const QWidget* w);

}  // namespace ui
