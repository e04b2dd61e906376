#pragma once
// The panel that long operations put over a window, and the start-up loading indicator.
// Main thread only.
#include <QFrame>
#include <QPoint>
#include <QPointer>
#include <QString>

class QLabel;
class QProgressBar;
class TSession;

namespace ui {

// A grooved panel, 250 pixels wide, showing a caption. Its one child is a progress bar, 10
// pixels high at the bottom with a margin of 2, hidden: callers that want a bar show it and
// set its range and position themselves.
class ProgressPanel : public QFrame {
    Q_OBJECT
public:
    explicit ProgressPanel(QWidget* owner);

    QString Caption() const { return caption_; }
    void SetCaption(const QString& s);
    QProgressBar* ProgressBar() const { return bar_; }
    // The bar's colours, $00BBGGRR: the light green track and green chunk of the program's
    // long operations, and the red of a failed step.
    static constexpr int kTrack = 0x00C0DCC0;
    static constexpr int kChunk = 0x00008000;
    static constexpr int kFailedTrack = 0x008080FF;
    static constexpr int kFailedChunk = 0x000000FF;
    // Shows the bar over 0..maximum at 0 in these colours (green unless told otherwise).
    void ShowBar(int maximum, int background = kTrack, int chunk = kChunk);
    // Shows the bar over 0..maximum at 0 in the style's own colours.
    void ShowPlainBar(int maximum);
    void SetBarColours(int background, int chunk);

    // Disabling a window takes the keyboard focus away from it, and enabling it does not give
    // the focus back. The widget that had the focus when the panel came is kept here and
    // given the focus again when the window is enabled and nothing there has the focus.
    void KeepFocus(QWidget* w) { focus_ = w; }
    void RestoreFocus() const;

protected:
    void paintEvent(QPaintEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;

private:
    QString caption_;
    QProgressBar* bar_ = nullptr;
    QPointer<QWidget> focus_;
};

// The window whose size places every panel (the main window); without one, the window of the
// panel's owner is used.
void SetMainWindow(QWidget* w);

// Puts a panel with caption `s` over `nF`: top = half the main window's height (halves
// rounded to even) - 100, left = half its width - 120, in nF's coordinates. Sets the hourglass
// cursor for the whole application, remembers the panel in S.P, disables nF and returns the
// panel (owned by nF). Null nF: no panel. The focused widget gets the focus back when the
// panel is freed.
ProgressPanel* CreateProgressPanel(TSession& S, QWidget* nF, const QString& s);

// The panel itself, for a window that places its panels itself: shows a panel with caption
// `s` over `nF` at `at` (nF's coordinates), raised, and disables nF. The cursor is left to the
// caller. RemovePanel takes it away: enables its window when `enableWindow`, gives the focus
// back to the widget that had it when the panel came, and destroys the panel.
ProgressPanel* PutPanel(QWidget* nF, const QString& s, QPoint at);
void RemovePanel(ProgressPanel* panel, bool enableWindow = true);

// Removes `tmP`, or the panel remembered in S.P when tmP is null: enables the panel's parent
// window and destroys the panel; then sets the application's cursor back to the default.
// A panel already gone (its window closed, or freed before) is skipped. Returns 0.
int FreeProgressPanel(TSession& S, ProgressPanel* tmP = nullptr);

// Advances the loading indicator in `tWC` (its step lives in the label's tag): a new
// non-empty `s` starts the line "Загрузка: " + s + " "; every further call adds a dot, and
// after six dots the line goes back to one dot. Lets pending events run. Returns 0.
int IndicateLoading(QLabel* tWC, const QString& s);

}  // namespace ui
