#pragma once
// The main window's own pictures, drawn in code: the program logo and the image list
// ImageList1 of the navigation panel (for section i, picture 2*i is the highlighted icon and
// 2*i+1 the normal one), plus the highlight drawn behind the chosen section label.
#include <QPixmap>

namespace pictures {

inline constexpr int kSectionCount = 6;

QPixmap Logo(int size);
// Picture n of ImageList1 (0..11), 32x32.
QPixmap ImageList1(int n);
// The highlight image Image4: a rounded bar of the given size.
QPixmap Highlight(int width, int height);
// The balance block's pictures: refresh (Image19) and top up (Image20).
QPixmap Refresh(int size);
QPixmap TopUp(int size);

}  // namespace pictures
