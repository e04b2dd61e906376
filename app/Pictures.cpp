/*
 * Draws the program's pictures with QPainter onto transparent pixmaps, so no image files are
 * needed. Each public function makes a new pixmap, fills it with transparency and turns on
 * antialiasing. Where a size is passed, it scales a fixed design grid to that size: 64 units for
 * the logo and 24 for the balance icons. The section icons are drawn on a fixed 32x32 grid by the
 * private Draw helpers, each of which takes the painter and a colour. ImageList1 picks the helper
 * and the colour from the picture number.
 */
#include "app/Pictures.h"

#include <QPainter>
#include <QPainterPath>

namespace pictures {

namespace {

// Used for the logo's gradient end and its V stroke, and, made 15% lighter, for the highlight bar.
const QColor kNavy(0x1F, 0x3A, 0x68);
const QColor kPanel(0x85, 0x9B, 0xBA);  // $00BA9B85, the window's header colour

// Outline only: a 24x17 rounded body and a V-shaped flap path running from near its top corners
// down to the middle point (16,18).
void DrawEnvelope(QPainter& p, const QColor& c) {
    p.setPen(QPen(c, 2.2));
    p.setBrush(Qt::NoBrush);
    p.drawRoundedRect(QRectF(4, 8, 24, 17), 2, 2);
    QPainterPath flap;
    flap.moveTo(5, 9);
    flap.lineTo(16, 18);
    flap.lineTo(27, 9);
    p.drawPath(flap);
}

// Filled shapes: a head circle 10 units across above a body whose top is a cubic curve from (5,28)
// to (27,28); closeSubpath adds the straight bottom edge.
void DrawPeople(QPainter& p, const QColor& c) {
    p.setPen(Qt::NoPen);
    p.setBrush(c);
    p.drawEllipse(QRectF(11, 4, 10, 10));
    QPainterPath body;
    body.moveTo(5, 28);
    body.cubicTo(5, 17, 27, 17, 27, 28);
    body.closeSubpath();
    p.drawPath(body);
}

// Three filled bars whose tops rise to 18, 11 and 5 and which all end at y 27, standing on a
// baseline 2 units wide at 28.5.
void DrawChart(QPainter& p, const QColor& c) {
    p.setPen(Qt::NoPen);
    p.setBrush(c);
    p.drawRect(QRectF(5, 18, 5, 9));
    p.drawRect(QRectF(13, 11, 5, 16));
    p.drawRect(QRectF(21, 5, 5, 22));
    p.setPen(QPen(c, 2));
    p.drawLine(QPointF(3, 28.5), QPointF(29, 28.5));
}

void DrawGear(QPainter& p, const QColor& c) {
    p.setPen(Qt::NoPen);
    p.setBrush(c);
    // The teeth are drawn in a translated, rotating frame between save and restore, so the
    // rotation does not carry into the ring; 8 turns of 45 degrees make one full circle.
    p.save();
    p.translate(16, 16);
    for (int i = 0; i < 8; ++i) {
        p.drawRect(QRectF(-2.5, -13, 5, 6));
        p.rotate(45);
    }
    p.restore();
    QPainterPath ring;
    // With the path's default odd-even fill, the inner circle of radius 4 is left empty, which
    // gives a ring with a hole instead of a solid disc.
    ring.addEllipse(QPointF(16, 16), 9, 9);
    ring.addEllipse(QPointF(16, 16), 4, 4);
    p.drawPath(ring);
}

void DrawLifebuoy(QPainter& p, const QColor& c) {
    p.setPen(QPen(c, 2.2));
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(QPointF(16, 16), 12, 12);
    QFont f;
    f.setPixelSize(18);
    f.setBold(true);
    p.setFont(f);
    // Text is painted with the pen, so a plain pen in c replaces the 2.2-wide outline pen before
    // drawText.
    p.setPen(c);
    p.drawText(QRectF(4, 4, 24, 24), Qt::AlignCenter, QStringLiteral("?"));
}

// A sheet whose top-right corner is cut diagonally from (20,3) to (26,9), with a bold sign centred
// in its lower part.
void DrawInvoice(QPainter& p, const QColor& c) {
    p.setPen(QPen(c, 2));
    p.setBrush(Qt::NoBrush);
    QPainterPath sheet;
    sheet.moveTo(7, 3);
    sheet.lineTo(20, 3);
    sheet.lineTo(26, 9);
    sheet.lineTo(26, 29);
    sheet.lineTo(7, 29);
    sheet.closeSubpath();
    p.drawPath(sheet);
    QFont f;
    f.setPixelSize(14);
    f.setBold(true);
    p.setFont(f);
    p.drawText(QRectF(7, 9, 19, 18), Qt::AlignCenter, QString(QChar(0x20BD)));  // rouble sign
}

}  // namespace

QPixmap Logo(int size) {
    QPixmap pm(size, size);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    // The 64-unit design is scaled to size: Logo(32) uses a factor of 0.5 and Logo(64) draws at
    // 1:1.
    p.scale(size / 64.0, size / 64.0);
    QLinearGradient g(0, 0, 64, 64);
    g.setColorAt(0, QColor(0x3C, 0x6E, 0xB4));
    g.setColorAt(1, kNavy);
    p.setPen(Qt::NoPen);
    p.setBrush(g);
    p.drawRoundedRect(QRectF(2, 2, 60, 60), 12, 12);
    // A speech bubble with a "V".
    p.setBrush(Qt::white);
    QPainterPath bubble;
    bubble.addRoundedRect(QRectF(10, 12, 44, 30), 8, 8);
    bubble.moveTo(20, 40);
    bubble.lineTo(16, 52);
    bubble.lineTo(30, 41);
    // simplified merges the tail with the rounded rectangle. They overlap between y 40 and 42, and
    // without the merge the odd-even fill would leave that overlap empty.
    p.drawPath(bubble.simplified());
    p.setPen(QPen(kNavy, 5, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.drawPolyline(QPolygonF({QPointF(23, 19), QPointF(32, 35), QPointF(41, 19)}));
    return pm;
}

QPixmap ImageList1(int n) {
    QPixmap pm(32, 32);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    // Even n gives the yellow highlighted picture and odd n the white one, while n/2 picks the
    // drawing. For example, n 7 is white and n/2 is 3, so it draws the gear.
    const bool highlighted = n % 2 == 0;
    const QColor c = highlighted ? QColor(0xFF, 0xD8, 0x40) : QColor(Qt::white);
    switch (n / 2) {
        case 0:
            DrawEnvelope(p, c);
            break;
        case 1:
            DrawPeople(p, c);
            break;
        case 2:
            DrawChart(p, c);
            break;
        case 3:
            DrawGear(p, c);
            break;
        case 4:
            DrawLifebuoy(p, c);
            break;
        // Every n/2 above 4 falls here, so 10, 11 and any larger n draw the invoice.
        default:
            DrawInvoice(p, c);
            break;
    }
    return pm;
}

QPixmap Highlight(int width, int height) {
    QPixmap pm(width, height);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(0xFF, 0xFF, 0xFF, 120), 1));
    p.setBrush(kNavy.lighter(115));
    // The rectangle is inset by half a pixel, so the translucent 1-pixel border lies on whole
    // pixels and is not clipped at the pixmap's edge.
    p.drawRoundedRect(QRectF(0.5, 0.5, width - 1, height - 1), 6, 6);
    return pm;
}

QPixmap Refresh(int size) {
    QPixmap pm(size, size);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.scale(size / 24.0, size / 24.0);
    p.setPen(QPen(Qt::white, 2.4, Qt::SolidLine, Qt::RoundCap));
    // Angles are in sixteenths of a degree: the arc starts at 60 degrees and runs 270 degrees,
    // leaving a 90-degree gap in the circle.
    p.drawArc(QRectF(4, 4, 16, 16), 60 * 16, 270 * 16);
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::white);
    p.drawPolygon(QPolygonF({QPointF(13, 1), QPointF(20, 5), QPointF(13, 9)}));
    return pm;
}

QPixmap TopUp(int size) {
    QPixmap pm(size, size);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.scale(size / 24.0, size / 24.0);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0x2E, 0x8B, 0x3A));
    p.drawEllipse(QRectF(1, 1, 22, 22));
    p.setBrush(Qt::white);
    // Two 3x14 bars crossing at (12,12), for example 10.5 + 3/2 = 12, form a white plus centred in
    // the filled circle.
    p.drawRect(QRectF(10.5, 5, 3, 14));
    p.drawRect(QRectF(5, 10.5, 14, 3));
    return pm;
}

}  // namespace pictures
