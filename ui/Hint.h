#pragma once
// A control's hint: its tool tip, the status-bar text while the pointer is over it and, for a
// control that shows no caption of its own (an icon-only button, a picture), its accessible
// name, so a screen reader reads the hint. Call it again when the hint changes (a toggle
// button's "Отфильтровать (наложить фильтр)" / "Снять фильтр").
class QString;
class QWidget;

namespace ui {

void SetHint(QWidget* w, const QString& hint);

}  // namespace ui
