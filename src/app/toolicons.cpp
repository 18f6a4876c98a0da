/*
 * Draws the tool buttons' pictures with QPainter and chooses between them and the icons of the
 * desktop theme. toolIcon settles that choice; drawnIcon renders a glyph into pixmaps of two
 * sizes, and paintGlyph picks the shapes by comparing names. All shapes are given on a grid of 16
 * by 16 units with y growing downwards, and the painter's scale turns units into pixels. The
 * helpers share the caller's painter and leave their pen or brush set on it, so the order of the
 * drawing steps matters.
 */
#include "toolicons.h"

#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

namespace brevlin {

namespace {

// The colours that several shapes share; a shade needed in one place is written out there.
const QColor kInk(40, 40, 48);
const QColor kPaper(250, 250, 250);
const QColor kFolder(230, 180, 60);
const QColor kBlue(50, 100, 200);
const QColor kGreen(40, 150, 60);
const QColor kRed(200, 40, 40);

// Draws a sheet with its top right corner cut off by 3 units and lines of writing on it. The
// outline and the lines take the pen the caller has set, so a glyph draws its page before it
// changes the pen. The brush stays kPaper afterwards.
void drawPage(QPainter &p, QRectF r)
{
    QPainterPath page;
    page.moveTo(r.topLeft());
    page.lineTo(r.right() - 3, r.top());
    page.lineTo(r.right(), r.top() + 3);
    page.lineTo(r.bottomRight());
    page.lineTo(r.bottomLeft());
    page.closeSubpath();
    p.setBrush(kPaper);
    p.drawPath(page);
    // The lines start 3.5 units down, below the cut corner, and stop short of the bottom edge. For
    // a page 13 high from y = 1.5 they lie at 5, 7.5, 10 and 12.5, as 15 is past the limit of
    // 13.5.
    for (qreal y = r.top() + 3.5; y < r.bottom() - 1; y += 2.5)
        p.drawLine(QPointF(r.left() + 2, y), QPointF(r.right() - 2, y));
}

// The rim takes the caller's pen, the handle a thicker one that stays set afterwards.
void drawMagnifier(QPainter &p, QPointF centre, qreal radius)
{
    p.setBrush(QColor(200, 225, 250));
    p.drawEllipse(centre, radius, radius);
    p.setPen(QPen(kInk, 2, Qt::SolidLine, Qt::RoundCap));
    // 0.7 is about the cosine of 45 degrees, so the handle starts on the rim and runs down to the
    // right. With centre 6.5 and radius 4.5 it goes from 9.65 to 15.05 on both axes, just inside
    // the grid.
    p.drawLine(centre + QPointF(radius * 0.7, radius * 0.7),
               centre + QPointF(radius * 1.9, radius * 1.9));
}

// The round caps reach 1.1 units beyond `r`, so `r` needs that much room to the edge of the grid.
void drawCross(QPainter &p, QRectF r, const QColor &colour)
{
    p.setPen(QPen(colour, 2.2, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(r.topLeft(), r.bottomRight());
    p.drawLine(r.topRight(), r.bottomLeft());
}

// Paints the glyph named `g` in grid units. A name that matches no branch paints nothing, which
// leaves the icon transparent. Later shapes cover earlier ones, so each branch draws from back to
// front.
void paintGlyph(QPainter &p, const QString &g)
{
    // The thin dark outline every branch starts from, also when "redo" calls in again with a pen
    // already set.
    p.setPen(QPen(kInk, 1));
    if (g == QLatin1String("open")) {
        p.setBrush(kFolder.darker(115));
        p.drawRect(QRectF(1.5, 3.5, 6, 2));
        p.drawRect(QRectF(1.5, 4.5, 12, 9));
        p.setBrush(kFolder);
        // The front of the folder is a slanted shape laid over the darker back, which shows only
        // above and beside it.
        QPolygonF front(
            {QPointF(3.5, 7.5), QPointF(15.5, 7.5), QPointF(13.5, 13.5), QPointF(1.5, 13.5)});
        p.drawPolygon(front);
    } else if (g == QLatin1String("close")) {
        drawPage(p, QRectF(2.5, 1.5, 10, 13));
        drawCross(p, QRectF(9, 9, 5.5, 5.5), kRed);
    } else if (g == QLatin1String("save")) {
        p.setBrush(kBlue);
        p.drawRoundedRect(QRectF(1.5, 1.5, 13, 13), 1.5, 1.5);
        p.setBrush(kPaper);
        p.drawRect(QRectF(4.5, 1.5, 7, 5));
        p.setBrush(QColor(190, 190, 200));
        p.drawRect(QRectF(4.5, 9.5, 7, 5));
    } else if (g == QLatin1String("check")) {
        drawPage(p, QRectF(1.5, 1.5, 10, 13));
        p.setPen(QPen(kGreen, 2.4, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        p.drawPolyline(QPolygonF({QPointF(6, 10), QPointF(9, 13.5), QPointF(15, 5)}));
    } else if (g == QLatin1String("clear")) {
        drawPage(p, QRectF(1.5, 1.5, 10, 13));
        p.setBrush(QColor(240, 140, 160));
        // The rounded bar is drawn around the origin, so moving the origin to (11, 11) first makes
        // it turn about its own middle. The negative angle tilts it anticlockwise.
        p.save();
        p.translate(11, 11);
        p.rotate(-40);
        p.drawRoundedRect(QRectF(-5, -2.5, 10, 5), 1, 1);
        p.restore();
    } else if (g == QLatin1String("optimize")) {
        p.setBrush(QColor(250, 200, 40));
        p.drawPolygon(QPolygonF({QPointF(9.5, 0.5), QPointF(3, 9), QPointF(7.5, 9),
                                 QPointF(5.5, 15.5), QPointF(13, 6), QPointF(8.5, 6)}));
    } else if (g == QLatin1String("undo")) {
        p.setPen(QPen(kBlue, 2.2, Qt::SolidLine, Qt::RoundCap));
        p.setBrush(Qt::NoBrush);
        // drawArc counts in sixteenths of a degree, anticlockwise from three o'clock. The arc
        // starts at the top and runs 200 degrees clockwise, ending a little past the bottom; the
        // arrowhead below sits at its top end.
        p.drawArc(QRectF(3, 4, 11, 10), 90 * 16, -200 * 16);
        p.setPen(QPen(kBlue, 1));
        p.setBrush(kBlue);
        p.drawPolygon(QPolygonF({QPointF(1, 4.5), QPointF(7, 0.5), QPointF(7, 8.5)}));
    } else if (g == QLatin1String("redo")) {
        p.save();
        // Moving by 16 before flipping maps x to 16 - x, so the arrow's tip at x = 1 lands at 15.
        // In the other order the glyph would fall outside the pixmap.
        p.translate(16, 0);
        p.scale(-1, 1); // undo's arrow, mirrored
        paintGlyph(p, QStringLiteral("undo"));
        p.restore();
    } else if (g == QLatin1String("gotoline")) {
        drawPage(p, QRectF(4.5, 1.5, 10, 13));
        p.setPen(QPen(kBlue, 2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        p.drawLine(QPointF(1, 8), QPointF(9, 8));
        p.drawPolyline(QPolygonF({QPointF(6, 5), QPointF(9, 8), QPointF(6, 11)}));
    } else if (g == QLatin1String("find")) {
        drawMagnifier(p, QPointF(6.5, 6.5), 4.5);
    } else if (g == QLatin1String("replace")) {
        drawMagnifier(p, QPointF(5.5, 5.5), 3.8);
        p.setPen(QPen(kGreen, 1.8, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(9, 13), QPointF(15, 13));
        p.drawLine(QPointF(12.5, 10.5), QPointF(15, 13));
        p.drawLine(QPointF(12.5, 15.5), QPointF(15, 13));
    } else if (g == QLatin1String("properties")) {
        const QColor swatches[] = {kInk, QColor(128, 0, 128), kBlue};
        // The bars start at 1.5, 6.3 and 11.1, which leaves gaps of 1.2 units and ends the last
        // one at 14.7.
        for (int k = 0; k < 3; ++k) {
            p.setBrush(swatches[k]);
            p.drawRect(QRectF(1.5, 1.5 + k * 4.8, 13, 3.6));
        }
    } else if (g == QLatin1String("selectall")) {
        p.setPen(QPen(kInk, 1, Qt::DashLine));
        p.setBrush(QColor(200, 220, 250));
        p.drawRect(QRectF(1.5, 1.5, 13, 13));
        p.setPen(QPen(kBlue, 1.4));
        // Three lines, at 5, 8 and 11; these values are exact in floating point, so the last one
        // is not lost to rounding.
        for (qreal y = 5; y <= 11; y += 3)
            p.drawLine(QPointF(4, y), QPointF(12, y));
    } else if (g == QLatin1String("cut")) {
        p.setPen(QPen(kInk, 1.4));
        p.drawLine(QPointF(4, 1), QPointF(10.5, 11));
        p.drawLine(QPointF(12, 1), QPointF(5.5, 11));
        p.setBrush(Qt::NoBrush);
        p.setPen(QPen(kRed, 1.6));
        p.drawEllipse(QPointF(4.5, 12.5), 2.5, 2.5);
        p.drawEllipse(QPointF(11.5, 12.5), 2.5, 2.5);
    } else if (g == QLatin1String("copy")) {
        drawPage(p, QRectF(1.5, 1.5, 9, 11));
        // The second sheet is opaque and hides the part of the first one that it overlaps.
        drawPage(p, QRectF(5.5, 4.5, 9, 11));
    } else if (g == QLatin1String("paste")) {
        p.setBrush(QColor(180, 130, 80));
        p.drawRoundedRect(QRectF(1.5, 2.5, 10, 13), 1, 1);
        p.setBrush(QColor(200, 200, 210));
        p.drawRect(QRectF(4.5, 1, 4, 3));
        drawPage(p, QRectF(6.5, 6.5, 8, 9));
    } else if (g == QLatin1String("delete")) {
        drawCross(p, QRectF(3, 3, 10, 10), kRed);
    } else if (g == QLatin1String("about")) {
        p.setBrush(kBlue);
        p.drawEllipse(QRectF(1, 1, 14, 14));
        // With a round cap the single point below becomes a dot 2 units wide, the dot of the
        // letter i.
        p.setPen(QPen(Qt::white, 2, Qt::SolidLine, Qt::RoundCap));
        p.drawPoint(QPointF(8, 4.5));
        p.drawLine(QPointF(8, 7.5), QPointF(8, 12));
    }
}

// The glyph drawn here for `glyph`, at one and two device pixels a point.
QIcon drawnIcon(const QString &glyph)
{
    QIcon icon;
    // The pixmaps keep a device pixel ratio of 1, so the icon holds them as sizes 16 and 32 and
    // can choose the sharper one for a dense screen.
    for (int scale : {1, 2}) {
        QPixmap pixmap(16 * scale, 16 * scale);
        // A new pixmap has undefined contents, so it is cleared before anything is drawn.
        pixmap.fill(Qt::transparent);
        QPainter painter(&pixmap);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.scale(scale, scale);
        paintGlyph(painter, glyph);
        // Painting has to end before the pixmap is copied into the icon.
        painter.end();
        icon.addPixmap(pixmap);
    }
    return icon;
}

} // namespace

// A fallback theme that the desktop names itself is left as it is.
void useFallbackIconTheme()
{
    const QString fallback = QIcon::fallbackThemeName();
    if (fallback.isEmpty() || fallback == QLatin1String("hicolor"))
        QIcon::setFallbackThemeName(QStringLiteral("Adwaita"));
}

QIcon toolIcon(const QString &themeName, const QString &glyph)
{
    // Without a desktop theme only the fallback theme would answer, and only for some buttons;
    // the drawn glyphs keep the tool bars of one style.
    const QString desktopTheme = QIcon::themeName();
    if (desktopTheme.isEmpty() || desktopTheme == QLatin1String("hicolor"))
        return drawnIcon(glyph);
    // The drawn glyph is made on every call, and fromTheme returns it when its lookup finds no
    // icon of that name.
    return QIcon::fromTheme(themeName, drawnIcon(glyph));
}

} // namespace brevlin
