#include "ui/InfoPanel.h"

#include <QResizeEvent>
#include <QScrollBar>

namespace ui {

InfoPanel::InfoPanel(QWidget* parent) : QScrollArea(parent) {
    setWidgetResizable(false);  // the content keeps the size its lines need
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setFrameShape(QFrame::NoFrame);
    auto* content = new QWidget;
    content->setObjectName(QStringLiteral("InfoPanelContent"));
    content->resize(LineWidth(), 0);
    setWidget(content);
}

int InfoPanel::LineWidth() const {
    // From the panel's own geometry: the viewport is only laid out once the panel is shown,
    // and callers build the lines before that.
    int w = contentsRect().width();
    if (verticalScrollBar()->isVisibleTo(this)) w -= verticalScrollBar()->sizeHint().width();
    return w;
}

void InfoPanel::resizeEvent(QResizeEvent* e) {
    QScrollArea::resizeEvent(e);
    if (QWidget* c = widget()) c->resize(LineWidth(), c->height());
}

QColor InfoPanel::HeadingColor() { return QColor(64, 64, 64); }
QColor InfoPanel::ValueColor() { return QColor(Qt::black); }
QColor InfoPanel::SelectionColor() { return QColor(255, 0, 0); }
QColor InfoPanel::PlaceholderColor() { return QColor(191, 205, 219); }

}  // namespace ui
