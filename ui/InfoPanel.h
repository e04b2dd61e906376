#pragma once
// An information panel: a scrollable area holding a vertical stack of text lines placed with
// AddLabelLine (LabelLines.h) at the left offsets and widths the caller gives, and emptied
// with FreeChildControls. Pass the panel itself to both; the lines go into its content,
// which grows so every line can be scrolled to. Main thread only.
//
//   int top = ui::AddLabelLine(panel, "Имя группы: ", ui::Bold, {}, ui::InfoPanel::HeadingColor(),
//                              panel->LineWidth() - 10 - 20, 10, 5);
#include <QScrollArea>

namespace ui {

class InfoPanel : public QScrollArea {
    Q_OBJECT
public:
    explicit InfoPanel(QWidget* parent = nullptr);

    // The width W lines are measured against: the visible width of the content.
    int LineWidth() const;
    // The widget that holds the lines.
    QWidget* Content() const { return widget(); }

    // Colour roles of the panels: headings (dark shadow), values (black), the red
    // "Выбрано: " heading, and the "сведений нет" placeholder (inactive caption).
    static QColor HeadingColor();
    static QColor ValueColor();
    static QColor SelectionColor();
    static QColor PlaceholderColor();

protected:
    void resizeEvent(QResizeEvent* e) override;
};

}  // namespace ui
