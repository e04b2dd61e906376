/*
 * Builds and clears stacks of word-wrapped LineLabel lines inside a container. AddLabelLine,
 * FreeChildControls and LabelLinesOf all go through LineHost, so a QScrollArea stands for its
 * content widget, which is created on first use. AddLabelLine grows that content to cover each new
 * line, and FreeChildControls shrinks its height back to zero.
 */
#include "ui/LabelLines.h"

#include <QMouseEvent>
#include <QScrollArea>

#include <algorithm>

#include "ui/Tag.h"

namespace ui {

LineLabel::LineLabel(QWidget* parent) : QLabel(parent) {
    setWordWrap(true);
    setTextFormat(Qt::PlainText);
    setAlignment(Qt::AlignLeft | Qt::AlignTop);
    SetTag(this, -1);
}

void LineLabel::mousePressEvent(QMouseEvent* e) {
    pressed_ = e->button() == Qt::LeftButton;
    QLabel::mousePressEvent(e);
    if (pressed_) e->accept();  // so the release comes here too
}

void LineLabel::mouseReleaseEvent(QMouseEvent* e) {
    // A click needs both a left press and a left release inside the label, so a press that is
    // dragged off the label before release emits nothing.
    const bool click = pressed_ && e->button() == Qt::LeftButton && rect().contains(e->pos());
    pressed_ = false;
    QLabel::mouseReleaseEvent(e);
    if (click) emit clicked();
}

namespace {

// Labels go into the scrolled content of a scroll area, else into the widget itself.
QWidget* LineHost(QWidget* container) {
    if (auto* area = qobject_cast<QScrollArea*>(container)) {
        // A scroll area without a content widget gets an empty one, so lines always have a host.
        if (!area->widget()) {
            auto* content = new QWidget;
            area->setWidget(content);
        }
        return area->widget();
    }
    return container;
}

}  // namespace

void FitHeightToText(QLabel* label) {
    const int w = std::max(1, label->width());
    int h = label->heightForWidth(w);
    // heightForWidth gives -1 when the label has no width-dependent height; the size hint's height
    // is used then.
    if (h < 0) h = label->sizeHint().height();
    label->resize(w, h);
}

int AddLabelLine(QWidget* container, const QString& text, int style, const QColor& background,
                 const QColor& fontColor, int width, int left, int top, LineLabel** created) {
    if (created) *created = nullptr;
    QWidget* host = container ? LineHost(container) : nullptr;
    if (!host) return top;
    auto* label = new LineLabel(host);
    QFont f = label->font();
    f.setBold(style & Bold);
    f.setItalic(style & Italic);
    f.setUnderline(style & Underline);
    f.setStrikeOut(style & StrikeOut);
    label->setFont(f);
    QPalette p = label->palette();
    if (fontColor.isValid()) p.setColor(QPalette::WindowText, fontColor);
    // An invalid background leaves the palette alone; a valid one also needs autoFillBackground,
    // or the Window colour is never painted.
    if (background.isValid()) {
        p.setColor(QPalette::Window, background);
        label->setAutoFillBackground(true);
    }
    label->setPalette(p);
    label->setText(text);
    label->move(left, top);
    // The width is set before fitting because the wrapped height depends on it.
    label->resize(std::max(1, width), 1);
    FitHeightToText(label);
    label->show();
    // A scroll area's content grows so that every line can be scrolled to.
    if (host != container) {
        // geometry().bottom() is top + height - 1: a line at top 5 that is 20 high gives bottom
        // 24, so the content becomes at least 28 high. right() + 1 equals left + width.
        const int bottom = label->geometry().bottom() + 4;
        const int right = label->geometry().right() + 1;
        if (bottom > host->height() || right > host->width())
            host->resize(std::max(host->width(), right), std::max(host->height(), bottom));
    }
    if (created) *created = label;
    // In the same example this returns 5 + 20 + 3 = 28, the next line's top.
    return label->y() + label->height() + 3;
}

void FreeChildControls(QWidget* container) {
    if (!container) return;
    QWidget* host = LineHost(container);
    const auto children = host->findChildren<QWidget*>(Qt::FindDirectChildrenOnly);
    for (QWidget* w : children) {
        w->hide();
        w->setParent(nullptr);
        w->deleteLater();
    }
    // With the lines gone, the content's height goes back to zero so the scroll range ends; its
    // width stays.
    if (host != container) host->resize(host->width(), 0);
}

QList<LineLabel*> LabelLinesOf(QWidget* container) {
    if (!container) return {};
    // Only direct children of the host count as lines.
    return LineHost(container)->findChildren<LineLabel*>(Qt::FindDirectChildrenOnly);
}

}  // namespace ui
