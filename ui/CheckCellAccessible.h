#pragma once
// The check boxes of list rows and check-tree nodes, for screen readers. The stock cells of an
// item view offer a "Toggle" action that only selects or deselects the row; a cell with a
// check box here toggles its mark instead, as the Space key does on it (the same model
// change, so the same signals and the same work of the window), and names Space as its key.
// Everything else a screen reader reads of the view (rows, cells, names, states, places,
// events) stays the stock one. Main thread only.
class QAbstractItemView;

namespace ui {

// Gives the view's cells with a check box that Toggle (CheckTree does it for itself, a
// ReportList when its check boxes are turned on).
void ToggleChecksForAccessibility(QAbstractItemView* view);

}  // namespace ui
