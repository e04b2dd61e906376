#include "ui/InfoPanel.h"

#include <QResizeEvent>

namespace ui {

InfoPanel::InfoPanel(QWidget* parent) : QScrollArea(parent) {
    setWidgetResizable(false);  // the content keeps the size its lines need
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setFrameShape(QFrame::NoFrame);
    auto* content = new QWidget;
    content->setObjectName(QStringLiteral("InfoPanelContent"));
    content->resize(viewport()->width(), 0);
    setWidget(content);
}

int InfoPanel::LineWidth() const { return viewport()->width(); }

void InfoPanel::resizeEvent(QResizeEvent* e) {
    QScrollArea::resizeEvent(e);
    if (QWidget* c = widget()) c->resize(viewport()->width(), c->height());
}

QColor InfoPanel::HeadingColor() { return QColor(64, 64, 64); }
QColor InfoPanel::ValueColor() { return QColor(Qt::black); }
QColor InfoPanel::SelectionColor() { return QColor(255, 0, 0); }
QColor InfoPanel::PlaceholderColor() { return QColor(191, 205, 219); }

}  // namespace ui
