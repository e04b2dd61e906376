/*
 * Draws each icon in code: every picture is a function that paints on a 32 by 32 canvas, and
 * Render replays it on pixmaps of 16, 24, 32 and 48 pixels to build one QIcon. Il1Pictures and
 * MessagePictures return vectors of these functions, and RenderAll turns such a vector into icons
 * in the same order. Shared and MessageIcons build their lists on the first call and keep them for
 * the whole run. Icon(slot) looks up a built icon by its index.
 */
#include "ui/IconList.h"

#include <QPainter>
#include <QPainterPath>

#include <functional>

namespace ui {

namespace {

// Every picture is drawn on a 32 x 32 canvas and scaled to the sizes the views ask for.
using Draw = std::function<void(QPainter&)>;

const QColor kInk(40, 40, 48);
const QColor kRed(214, 40, 40);
const QColor kGreen(34, 150, 60);
const QColor kBlue(38, 104, 196);
const QColor kOrange(236, 140, 24);
const QColor kPaper(252, 252, 248);

// Each outline pen here has round caps and joins; w is its width in canvas units, which scale with
// the pixmap.
QPen Pen(const QColor& c, qreal w = 2.0) {
    return QPen(c, w, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
}

// Fills a circle of radius r around c, with an outline a shade darker than the fill; the pen and
// brush stay set afterwards, so the next step sets its own.
void Disc(QPainter& p, const QPointF& c, qreal r, const QColor& fill) {
    p.setPen(Pen(fill.darker(140), 1.5));
    p.setBrush(fill);
    p.drawEllipse(c, r, r);
}

// Draws a tick through three points of r: the middle of its left edge, 40% along its bottom, and
// its top right corner. For BadgeCheck's rect (19, 19.5, 8, 6.5) these are (19, 22.75), (22.2, 26)
// and (27, 19.5).
void Check(QPainter& p, const QRectF& r, const QColor& c, qreal w) {
    p.setPen(Pen(c, w));
    p.setBrush(Qt::NoBrush);
    QPainterPath path;
    path.moveTo(r.left(), r.center().y());
    path.lineTo(r.left() + r.width() * 0.4, r.bottom());
    path.lineTo(r.right(), r.top());
    p.drawPath(path);
}

// Draws both diagonals of r; lines use no brush, so a brush left from an earlier call has no
// effect.
void Cross(QPainter& p, const QRectF& r, const QColor& c, qreal w) {
    p.setPen(Pen(c, w));
    p.drawLine(r.topLeft(), r.bottomRight());
    p.drawLine(r.topRight(), r.bottomLeft());
}

void CenteredText(QPainter& p, const QRectF& r, const QString& s, const QColor& c, int px,
                  bool bold = true) {
    // The pixel size is in canvas units, so the text scales with the painter like every other
    // shape.
    QFont f(QStringLiteral("DejaVu Sans"));
    f.setPixelSize(px);
    f.setBold(bold);
    p.setFont(f);
    p.setPen(c);
    p.drawText(r, Qt::AlignCenter, s);
}

// Small round badges in the lower right corner, drawn over a base picture.
void BadgeCheck(QPainter& p) {
    // Badges are discs of radius 8 centred at (23, 23), covering 15 to 31 on both axes.
    Disc(p, {23, 23}, 8, kGreen);
    Check(p, QRectF(19, 19.5, 8, 6.5), Qt::white, 2.2);
}
void BadgeCross(QPainter& p) {
    Disc(p, {23, 23}, 8, kRed);
    Cross(p, QRectF(19.8, 19.8, 6.4, 6.4), Qt::white, 2.2);
}
void BadgeAlert(QPainter& p) {
    Disc(p, {23, 23}, 8, kRed);
    p.setPen(Pen(Qt::white, 2.4));
    p.drawLine(QPointF(23, 18.5), QPointF(23, 23.5));
    p.drawPoint(QPointF(23, 27));
}
void BadgePlus(QPainter& p) {
    Disc(p, {23, 23}, 8, kBlue);
    p.setPen(Pen(Qt::white, 2.4));
    p.drawLine(QPointF(19, 23), QPointF(27, 23));
    p.drawLine(QPointF(23, 19), QPointF(23, 27));
}
void BadgeClock(QPainter& p) {
    Disc(p, {23, 23}, 8, kOrange);
    p.setPen(Pen(Qt::white, 1.8));
    p.drawLine(QPointF(23, 23), QPointF(23, 18.5));
    p.drawLine(QPointF(23, 23), QPointF(26.5, 24.5));
}

void Page(QPainter& p, bool lines = true) {
    QPainterPath page;
    // The outline cuts the top right corner from (19, 2) to (26, 9); the triangle drawn next fills
    // that cut as a folded corner.
    page.moveTo(6, 2);
    page.lineTo(19, 2);
    page.lineTo(26, 9);
    page.lineTo(26, 30);
    page.lineTo(6, 30);
    page.closeSubpath();
    p.setPen(Pen(QColor(120, 120, 130), 1.5));
    p.setBrush(kPaper);
    p.drawPath(page);
    p.setBrush(QColor(220, 220, 226));
    p.drawPolygon(QPolygonF({QPointF(19, 2), QPointF(19, 9), QPointF(26, 9)}));
    if (!lines) return;
    p.setPen(Pen(QColor(150, 160, 175), 1.6));
    // Text lines at y 13, 17, 21 and 25; the first two reach x 22, the last two stop at 16.
    for (int y = 13; y <= 25; y += 4) p.drawLine(QPointF(10, y), QPointF(y < 20 ? 22 : 16, y));
}

void Mobile(QPainter& p, const QColor& body) {
    p.setPen(Pen(body.darker(150), 1.5));
    p.setBrush(body);
    p.drawRoundedRect(QRectF(9, 2, 14, 28), 3, 3);
    p.setBrush(QColor(210, 235, 250));
    p.setPen(Qt::NoPen);
    p.drawRect(QRectF(11, 6, 10, 16));
    p.setBrush(Qt::white);
    p.drawEllipse(QPointF(16, 26), 1.6, 1.6);
}

void Handset(QPainter& p, const QColor& c) {
    // A desk telephone: body with a dial, the handset on top.
    p.setPen(Pen(c.darker(150), 1.5));
    p.setBrush(c);
    // The body is a trapezoid from y 15 to 28; the handset path is a band between an outer and an
    // inner curve, closed at both ends.
    QPainterPath body;
    body.moveTo(7, 28);
    body.lineTo(10, 15);
    body.lineTo(22, 15);
    body.lineTo(25, 28);
    body.closeSubpath();
    p.drawPath(body);
    QPainterPath hs;
    hs.moveTo(3, 12);
    hs.cubicTo(4, 4, 28, 4, 29, 12);
    hs.lineTo(24, 13);
    hs.cubicTo(22, 9, 10, 9, 8, 13);
    hs.closeSubpath();
    p.drawPath(hs);
    p.setBrush(Qt::white);
    p.drawEllipse(QPointF(16, 21.5), 3.5, 3.5);
}

void Envelope(QPainter& p, const QRectF& r, const QColor& c) {
    p.setPen(Pen(c.darker(160), 1.5));
    p.setBrush(c);
    p.drawRect(r);
    p.setBrush(Qt::NoBrush);
    // The flap is two lines from the top corners that meet one unit below the centre.
    p.drawLine(r.topLeft(), QPointF(r.center().x(), r.center().y() + 1));
    p.drawLine(QPointF(r.center().x(), r.center().y() + 1), r.topRight());
}

void Funnel(QPainter& p) {
    QPainterPath f;
    // A wide top edge narrows to a stem between x 13 and 19, whose left side ends lower than its
    // right.
    f.moveTo(3, 4);
    f.lineTo(29, 4);
    f.lineTo(19, 16);
    f.lineTo(19, 27);
    f.lineTo(13, 30);
    f.lineTo(13, 16);
    f.closeSubpath();
    p.setPen(Pen(kBlue.darker(150), 1.5));
    p.setBrush(QColor(90, 150, 230));
    p.drawPath(f);
}

void Globe(QPainter& p, const QColor& c) {
    // Centred up and to the left at (14, 14) with radius 11, so the badge centre at (23, 23) lies
    // just outside the globe.
    Disc(p, {14, 14}, 11, c);
    p.setPen(Pen(Qt::white, 1.3));
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(QPointF(14, 14), 5, 11);
    p.drawLine(QPointF(3, 14), QPointF(25, 14));
    p.drawLine(QPointF(5, 8), QPointF(23, 8));
    p.drawLine(QPointF(5, 20), QPointF(23, 20));
}

void Person(QPainter& p, const QPointF& head, qreal s, const QColor& c) {
    p.setPen(Pen(c.darker(150), 1.0));
    p.setBrush(c);
    // s scales the figure: a head of radius 3.2 s and shoulders 3.5 s below its centre, drawn as
    // the upper half of a 12 s by 11 s ellipse; chord angles are in sixteenths of a degree, so 180
    // * 16 is a half turn.
    p.drawEllipse(head, 3.2 * s, 3.2 * s);
    p.drawChord(QRectF(head.x() - 6 * s, head.y() + 3.5 * s, 12 * s, 11 * s), 0, 180 * 16);
}

std::vector<Draw> Il1Pictures() {
    // 65 slots indexed by the icons:: constants; a slot that no line below fills keeps an empty
    // function, and Render turns it into a null QIcon.
    std::vector<Draw> d(65);
    d[icons::Delivered] = [](QPainter& p) {
        Disc(p, {16, 16}, 13, kGreen);
        Check(p, QRectF(9, 10, 14, 11), Qt::white, 3.2);
    };
    d[icons::Blacklisted] = [](QPainter& p) {
        Disc(p, {16, 16}, 13, kRed);
        p.setPen(Qt::NoPen);
        p.setBrush(Qt::white);
        p.drawRoundedRect(QRectF(7, 13.5, 18, 5), 1.5, 1.5);
    };
    d[icons::Signature] = [](QPainter& p) {
        p.setPen(Pen(kInk, 2.2));
        // A curly stroke over a base line, with a pen nib drawn as a polygon on top of it.
        QPainterPath s;
        s.moveTo(3, 24);
        s.cubicTo(6, 14, 9, 30, 12, 22);
        s.cubicTo(14, 17, 16, 28, 19, 23);
        p.drawPath(s);
        p.drawLine(QPointF(3, 28), QPointF(29, 28));
        p.setBrush(kBlue);
        p.setPen(Pen(kBlue.darker(150), 1.2));
        p.drawPolygon(QPolygonF(
            {QPointF(18, 20), QPointF(27, 5), QPointF(30, 7), QPointF(21, 22), QPointF(17, 24)}));
    };
    d[icons::Connected] = [](QPainter& p) {
        Globe(p, QColor(40, 140, 210));
        BadgeCheck(p);
    };
    d[icons::Disconnected] = [](QPainter& p) {
        Globe(p, QColor(150, 150, 158));
        BadgeCross(p);
    };
    d[icons::SupportRequest] = [](QPainter& p) {
        Disc(p, {16, 16}, 13, kRed);
        p.setPen(Qt::NoPen);
        p.setBrush(Qt::white);
        // Each pass rotates about the centre by 45, 135, 225 or 315 degrees and draws a white
        // square near the rim; save and restore stop each rotation from adding to the next.
        for (int a = 0; a < 4; ++a) {
            p.save();
            p.translate(16, 16);
            p.rotate(45 + 90 * a);
            p.drawRect(QRectF(-3.5, -13, 7, 7));
            p.restore();
        }
        p.setPen(Pen(kRed.darker(140), 1.5));
        p.setBrush(QColor(245, 245, 245));
        p.drawEllipse(QPointF(16, 16), 6, 6);
    };
    d[icons::Program] = [](QPainter& p) {
        p.setPen(Pen(kBlue.darker(150), 1.5));
        p.setBrush(kBlue);
        QPainterPath b;
        // The rounded box and the tail triangle form one path; simplified() merges them, so no
        // outline is drawn across the joint.
        b.addRoundedRect(QRectF(2, 3, 28, 21), 6, 6);
        b.moveTo(8, 23);
        b.lineTo(6, 30);
        b.lineTo(15, 23);
        p.drawPath(b.simplified());
        CenteredText(p, QRectF(2, 3, 28, 21), QStringLiteral("V"), Qt::white, 17);
    };
    d[icons::Template] = [](QPainter& p) {
        Page(p);
        Disc(p, {23, 23}, 8, QColor(120, 80, 180));
        // The letter is centred on the badge disc, whose bounding square is (15, 15, 16, 16).
        CenteredText(p, QRectF(15, 15, 16, 16), QStringLiteral("T"), Qt::white, 11);
    };
    d[icons::InvoicePaid] = [](QPainter& p) {
        Page(p);
        BadgeCheck(p);
    };
    d[icons::InvoiceAwaiting] = [](QPainter& p) {
        Page(p);
        BadgeClock(p);
    };
    d[icons::InvoiceOrdered] = [](QPainter& p) {
        Page(p);
        BadgePlus(p);
    };
    d[icons::InvoiceRecalled] = [](QPainter& p) {
        Page(p);
        BadgeCross(p);
    };
    d[icons::Mobile] = [](QPainter& p) { Mobile(p, kGreen); };
    d[icons::MobileFailed] = [](QPainter& p) {
        Mobile(p, kGreen);
        BadgeAlert(p);
    };
    d[icons::Landline] = [](QPainter& p) { Handset(p, QColor(70, 110, 170)); };
    d[icons::LandlineFailed] = [](QPainter& p) {
        Handset(p, QColor(70, 110, 170));
        BadgeAlert(p);
    };
    d[icons::AddressBook] = [](QPainter& p) {
        p.setPen(Pen(QColor(110, 70, 30), 1.5));
        p.setBrush(QColor(176, 112, 50));
        // A cover, a strip of pages along its right edge, four rings across the left edge from y 7
        // to 25, and a figure on the cover.
        p.drawRoundedRect(QRectF(6, 2, 21, 28), 2, 2);
        p.setBrush(kPaper);
        p.drawRect(QRectF(24, 4, 3, 24));
        p.setPen(Pen(QColor(90, 50, 20), 2));
        for (int y = 7; y <= 25; y += 6) p.drawLine(QPointF(4, y), QPointF(8, y));
        Person(p, {16, 11}, 1.0, QColor(250, 230, 200));
    };
    d[icons::Group] = [](QPainter& p) {
        p.setPen(Pen(QColor(180, 130, 20), 1.5));
        p.setBrush(QColor(246, 200, 80));
        // A folder outline with a tab at the top left, with two figures in front of it.
        QPainterPath f;
        f.moveTo(2, 7);
        f.lineTo(11, 7);
        f.lineTo(14, 10);
        f.lineTo(30, 10);
        f.lineTo(30, 28);
        f.lineTo(2, 28);
        f.closeSubpath();
        p.drawPath(f);
        Person(p, {12, 16}, 0.9, kBlue);
        Person(p, {20, 16}, 0.9, kGreen);
    };
    d[icons::MailingsRoot] = [](QPainter& p) {
        Envelope(p, QRectF(8, 3, 21, 14), QColor(250, 210, 140));
        Envelope(p, QRectF(3, 14, 21, 14), QColor(250, 190, 90));
    };
    d[icons::SmsMailing] = [](QPainter& p) {
        p.setPen(Pen(kGreen.darker(150), 1.5));
        p.setBrush(QColor(70, 180, 90));
        QPainterPath b;
        // As in Program, the bubble and its tail merge into one outline before the label is drawn
        // inside the bubble.
        b.addRoundedRect(QRectF(2, 4, 28, 19), 7, 7);
        b.moveTo(22, 22);
        b.lineTo(26, 29);
        b.lineTo(15, 22);
        p.drawPath(b.simplified());
        CenteredText(p, QRectF(2, 4, 28, 19), QStringLiteral("SMS"), Qt::white, 9);
    };
    d[icons::Waiting] = [](QPainter& p) {
        p.setPen(Pen(QColor(120, 80, 20), 2));
        p.drawLine(QPointF(7, 3), QPointF(25, 3));
        p.drawLine(QPointF(7, 29), QPointF(25, 29));
        p.setBrush(QColor(255, 236, 170));
        p.setPen(Pen(QColor(160, 110, 30), 1.5));
        // The glass between two bars; the orange triangles drawn next fill part of its bottom and
        // top halves.
        p.drawPolygon(QPolygonF({QPointF(9, 5), QPointF(23, 5), QPointF(17, 16), QPointF(23, 27),
                                 QPointF(9, 27), QPointF(15, 16)}));
        p.setPen(Qt::NoPen);
        p.setBrush(kOrange);
        p.drawPolygon(QPolygonF({QPointF(11, 26), QPointF(21, 26), QPointF(16, 20)}));
        p.drawPolygon(QPolygonF({QPointF(12, 8), QPointF(20, 8), QPointF(16, 14)}));
    };
    d[icons::Filter] = [](QPainter& p) { Funnel(p); };
    d[icons::FilterOff] = [](QPainter& p) {
        Funnel(p);
        BadgeCross(p);
    };
    d[icons::EmailMailing] = [](QPainter& p) {
        Envelope(p, QRectF(2, 6, 28, 20), QColor(200, 220, 250));
        Disc(p, {23, 23}, 8, kBlue);
        CenteredText(p, QRectF(15, 15, 16, 16), QStringLiteral("@"), Qt::white, 11);
    };
    d[icons::Act] = [](QPainter& p) {
        Page(p);
        p.setPen(Pen(QColor(190, 30, 60), 1.8));
        p.setBrush(Qt::NoBrush);
        p.drawEllipse(QPointF(20, 22), 7, 7);
        p.drawEllipse(QPointF(20, 22), 3.5, 3.5);
    };
    return d;
}

std::vector<Draw> MessagePictures() {
    // Three pictures in this order: at index 0 a blue disc with "i", at 1 an orange disc with "?",
    // and at 2 a red disc with a cross.
    return {
        [](QPainter& p) {
            Disc(p, {16, 16}, 14, kBlue);
            CenteredText(p, QRectF(2, 2, 28, 28), QStringLiteral("i"), Qt::white, 20);
        },
        [](QPainter& p) {
            Disc(p, {16, 16}, 14, kOrange);
            CenteredText(p, QRectF(2, 2, 28, 28), QStringLiteral("?"), Qt::white, 20);
        },
        [](QPainter& p) {
            Disc(p, {16, 16}, 14, kRed);
            Cross(p, QRectF(10, 10, 12, 12), Qt::white, 3.5);
        },
    };
}

QIcon Render(const Draw& draw) {
    // An empty function gives a null icon rather than blank pixmaps.
    if (!draw) return QIcon();
    QIcon icon;
    for (int size : {16, 24, 32, 48}) {
        QPixmap pm(size, size);
        pm.fill(Qt::transparent);
        QPainter p(&pm);
        p.setRenderHint(QPainter::Antialiasing);
        p.setRenderHint(QPainter::TextAntialiasing);
        // Maps the 32-unit canvas onto the pixmap: 16 pixels gives a scale of 0.5, 48 gives 1.5.
        p.scale(size / 32.0, size / 32.0);
        draw(p);
        // Painting ends before the pixmap is added, so the icon stores the finished picture.
        p.end();
        // Each size is kept as its own pixmap, so the icon can use the closest one for the size a
        // view asks for.
        icon.addPixmap(pm);
    }
    return icon;
}

std::vector<QIcon> RenderAll(const std::vector<Draw>& pictures) {
    std::vector<QIcon> icons;
    icons.reserve(pictures.size());
    // One icon per picture, in the same order, so slot numbers match picture indexes.
    for (const Draw& d : pictures) icons.push_back(Render(d));
    return icons;
}

}  // namespace

// Kept for the whole run and never destroyed: pixmaps must not outlive the application
// object in static destructors.
const IconList& IconList::Shared() {
    // Built on the first call only; later calls return the same list.
    static const IconList* list = new IconList(RenderAll(Il1Pictures()));
    return *list;
}

const IconList& IconList::MessageIcons() {
    static const IconList* list = new IconList(RenderAll(MessagePictures()));
    return *list;
}

const QIcon& IconList::Icon(int slot) const {
    // A function-local static, so the reference returned for an out-of-range slot stays valid
    // after the call.
    static const QIcon none;
    if (slot < 0 || slot >= Count()) return none;
    return icons_[static_cast<std::size_t>(slot)];
}

}  // namespace ui
