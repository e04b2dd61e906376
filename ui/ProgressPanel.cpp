/*
 * Implements the busy panel laid over a window during long operations, and a text-based loading
 * indicator. CreateProgressPanel sets the wait cursor and places the panel relative to the main
 * window. It then calls PutPanel, which disables the owner; FreeProgressPanel and RemovePanel undo
 * these steps. A static set of live panel addresses, filled by the constructor and emptied on the
 * destroyed signal, lets FreeProgressPanel skip a pointer whose panel is already gone.
 * IndicateLoading keeps its step in the label's tag and the head length in a dynamic property.
 */
#include "ui/ProgressPanel.h"

#include <QApplication>
#include <QLabel>
#include <QPainter>
#include <QPointer>
#include <QProgressBar>
#include <QSet>

#include <algorithm>

#include "model/Numbers.h"
#include "ui/DelphiColor.h"
#include "model/TSession.h"
#include "ui/Tag.h"

namespace ui {

namespace {

// QPointer, so a destroyed main window reads as null and CreateProgressPanel falls back to nF's
// window.
QPointer<QWidget>& MainWindowSlot() {
    static QPointer<QWidget> w;
    return w;
}

// Panels alive now. S.P is a plain pointer that may outlive its panel (the owner window can
// be destroyed first); it is only ever used after checking it is still here.
QSet<const void*>& LivePanels() {
    static QSet<const void*> live;
    return live;
}

constexpr int kPanelWidth = 250;
constexpr int kPanelHeight = 52;
constexpr int kBarHeight = 10;
constexpr int kBarMargin = 2;

}  // namespace

void ProgressPanel::ShowBar(int maximum, int background, int chunk) {
    SetBarColours(background, chunk);
    ShowPlainBar(maximum);
}

void ProgressPanel::ShowPlainBar(int maximum) {
    // A maximum of 0 or below becomes 1, so the range is never 0..0, which QProgressBar would draw
    // as a busy indicator instead of a fill.
    bar_->setRange(0, std::max(maximum, 1));
    bar_->setValue(0);
    bar_->show();
}

void ProgressPanel::SetBarColours(int background, int chunk) {
    // The $00BBGGRR values are turned into QColors, and name() gives the #rrggbb form the style
    // sheet expects.
    bar_->setStyleSheet(QStringLiteral("QProgressBar { background: %1; border: none; }"
                                       " QProgressBar::chunk { background: %2; }")
                            .arg(FromTColor(background).name(), FromTColor(chunk).name()));
}

ProgressPanel::ProgressPanel(QWidget* owner) : QFrame(owner) {
    setObjectName(QStringLiteral("ProgressPanel"));
    setFrameShape(QFrame::Box);
    setFrameShadow(QFrame::Sunken);  // an etched, grooved border
    setLineWidth(1);
    setMidLineWidth(0);
    setAutoFillBackground(true);
    setMinimumWidth(kPanelWidth);
    resize(kPanelWidth, kPanelHeight);
    bar_ = new QProgressBar(this);
    bar_->setObjectName(QStringLiteral("ProgressBar"));
    bar_->setTextVisible(false);
    bar_->setFixedHeight(kBarHeight);
    QPalette pal = bar_->palette();
    // Copies every Active colour into the Disabled group. The bar then keeps its normal look while
    // its owner window is disabled under the panel.
    for (int role = 0; role < QPalette::NColorRoles; ++role) {
        const auto r = static_cast<QPalette::ColorRole>(role);
        pal.setColor(QPalette::Disabled, r, pal.color(QPalette::Active, r));
    }
    bar_->setPalette(pal);
    bar_->hide();
    LivePanels().insert(this);
    // Only the address is captured. It is the key to remove, and nothing of the panel is touched
    // while it is being destroyed.
    connect(this, &QObject::destroyed,
            [p = static_cast<const void*>(this)] { LivePanels().remove(p); });
}

void ProgressPanel::RestoreFocus() const {
    // The kept widget must still exist, be visible and be enabled to receive the focus.
    if (!focus_ || !focus_->isVisible() || !focus_->isEnabled()) return;
    const QWidget* now = QApplication::focusWidget();
    // Another widget in the same window already has the focus, so it is left there. Focus on the
    // window itself counts as none.
    if (now && now != focus_->window() && now->window() == focus_->window()) return;
    focus_->setFocus(Qt::OtherFocusReason);
}

void ProgressPanel::SetCaption(const QString& s) {
    caption_ = s;
    update();
}

void ProgressPanel::paintEvent(QPaintEvent* e) {
    QFrame::paintEvent(e);
    QPainter p(this);
    QRect r = contentsRect();
    // With the bar shown, the caption is centred in the area above it instead of over it.
    if (bar_->isVisible()) r.setBottom(bar_->geometry().top() - 1);
    // The owner window is disabled while the panel shows; the panel still reads normally.
    p.setPen(palette().color(QPalette::Active, QPalette::WindowText));
    p.drawText(r, Qt::AlignCenter | Qt::TextWordWrap, caption_);
}

void ProgressPanel::resizeEvent(QResizeEvent* e) {
    QFrame::resizeEvent(e);
    const QRect c = contentsRect();
    // bottom() is inclusive, hence the +1. With a contents bottom of 50, the bar spans y 39..48
    // and leaves 2 pixels below it.
    bar_->setGeometry(c.left() + kBarMargin, c.bottom() - kBarMargin - kBarHeight + 1,
                      c.width() - 2 * kBarMargin, kBarHeight);
}

void SetMainWindow(QWidget* w) { MainWindowSlot() = w; }

ProgressPanel* PutPanel(QWidget* nF, const QString& s, QPoint at) {
    auto* panel = new ProgressPanel(nF);
    panel->SetCaption(s);
    panel->move(at);
    panel->raise();
    panel->show();
    // Read before nF is disabled, because disabling moves the focus away.
    panel->KeepFocus(QApplication::focusWidget());
    nF->setEnabled(false);
    return panel;
}

void RemovePanel(ProgressPanel* panel, bool enableWindow) {
    // Enabling must come first, since RestoreFocus gives the focus only to an enabled widget.
    if (QWidget* owner = panel->parentWidget(); owner && enableWindow) owner->setEnabled(true);
    panel->RestoreFocus();
    delete panel;
}

ProgressPanel* CreateProgressPanel(TSession& S, QWidget* nF, const QString& s) {
    if (!nF) return nullptr;
    // Changes an existing override cursor instead of pushing another, so this adds at most one
    // level to the override stack.
    if (QApplication::overrideCursor())
        QApplication::changeOverrideCursor(Qt::WaitCursor);
    else
        QApplication::setOverrideCursor(Qt::WaitCursor);
    const QWidget* main = MainWindowSlot() ? MainWindowSlot().data() : nF->window();
    // A main window 601 high gives 300.5, rounded to 300, so top = 200. A width of 801 gives 400,
    // so left = 280.
    const int top = static_cast<int>(numbers::RoundHalfEven(main->height() / 2.0)) - 100;
    const int left = static_cast<int>(numbers::RoundHalfEven(main->width() / 2.0)) - 120;
    ProgressPanel* panel = PutPanel(nF, s, QPoint(left, top));
    S.P = panel;
    return panel;
}

int FreeProgressPanel(TSession& S, ProgressPanel* tmP) {
    // Null tmP means the remembered panel. The live-set check comes before the cast because S.P
    // can hold the address of a panel destroyed along with its window.
    void* target = tmP ? static_cast<void*>(tmP) : S.P;
    if (target && LivePanels().contains(target)) RemovePanel(static_cast<ProgressPanel*>(target));
    // S.P is cleared only when it was the target, so freeing another panel leaves it unchanged.
    if (S.P == target) S.P = nullptr;
    while (QApplication::overrideCursor()) QApplication::restoreOverrideCursor();
    return 0;
}

int IndicateLoading(QLabel* tWC, const QString& s) {
    if (!tWC) return 0;
    // A non-empty s not already in the text resets the step so the head is rewritten. An empty s
    // continues the current line.
    if (!s.isEmpty() && !tWC->text().contains(s)) SetTag(tWC, 0);
    // Tag 1 is the head alone. Each later call adds a dot up to tag 7 (six dots), and the call
    // after that cuts back to one dot with tag 2.
    if (Tag(tWC) == 0) {
        const QString head = QStringLiteral("Загрузка: ") + s + QStringLiteral(" ");
        tWC->setText(head);
        // The dots are cut back after the head, so a text with its own "." keeps it.
        tWC->setProperty("LoadingHeadLength", head.size());
        SetTag(tWC, 1);
    } else if (Tag(tWC) >= 7) {
        // Six dots shown: back to one. The tag counts the dots shown plus one.
        const QString text = tWC->text();
        const int headLength = tWC->property("LoadingHeadLength").toInt();
        // The search starts after the stored head, so a '.' inside s is not taken for the first
        // dot. A head length beyond the text searches from 0, and when no dot is found one is
        // appended.
        const int dot = text.indexOf(u'.', headLength <= text.size() ? headLength : 0);
        tWC->setText(dot >= 0 ? text.left(dot + 1) : text + QStringLiteral("."));
        SetTag(tWC, 2);
    } else {
        tWC->setText(tWC->text() + QStringLiteral("."));
        SetTag(tWC, Tag(tWC) + 1);
    }
    // Lets the label repaint while the caller keeps the main thread busy.
    QCoreApplication::processEvents();
    return 0;
}

}  // namespace ui
