// Draws the picture of the About window (100 by 191 pixels) and writes it as a JPEG:
//   QT_QPA_PLATFORM=offscreen aboutpicture src/app/resources/about.jpg
// Shapes only, no text, so the picture does not depend on the fonts of the machine.

#include <QGuiApplication>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

#include <cstdio>

namespace {

// One page of an open book, its spine on the left (mirrored for the right page).
QPainterPath page(double spineX, double top, double width, double height, double curl)
{
    QPainterPath path;
    path.moveTo(spineX, top + curl);
    path.cubicTo(spineX + width * 0.35, top - curl, spineX + width * 0.7, top - curl,
                 spineX + width, top);
    path.lineTo(spineX + width, top + height);
    path.cubicTo(spineX + width * 0.7, top + height - 2 * curl, spineX + width * 0.35,
                 top + height - 2 * curl, spineX, top + height);
    path.closeSubpath();
    return path;
}

} // namespace

int main(int argc, char *argv[])
{
    QGuiApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: aboutpicture OUTPUT.jpg\n");
        return 2;
    }

    QImage image(100, 191, QImage::Format_RGB32);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);

    QLinearGradient sky(0, 0, 0, 191);
    sky.setColorAt(0.0, QColor(0x1d, 0x3b, 0x6e));
    sky.setColorAt(0.6, QColor(0x2f, 0x7f, 0x9a));
    sky.setColorAt(1.0, QColor(0xc9, 0xdf, 0xf5));
    painter.fillRect(image.rect(), sky);

    // Angle brackets over the book: the tags of a source document.
    QPen bracketPen(QColor(0xf5, 0xdf, 0xc9), 5, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    painter.setPen(bracketPen);
    painter.drawPolyline(QPolygonF({{38, 42}, {22, 58}, {38, 74}}));
    painter.drawPolyline(QPolygonF({{62, 42}, {78, 58}, {62, 74}}));
    painter.setPen(QPen(QColor(0xff, 0xc8, 0x57), 4, Qt::SolidLine, Qt::RoundCap));
    painter.drawLine(QPointF(55, 38), QPointF(45, 78));

    // The open book.
    painter.setPen(QPen(QColor(0x1d, 0x3b, 0x6e), 1.5));
    painter.setBrush(QColor(0xfb, 0xf8, 0xf0));
    painter.drawPath(page(50, 110, 38, 46, 5));
    painter.save();
    painter.translate(100, 0);
    painter.scale(-1, 1);
    painter.drawPath(page(50, 110, 38, 46, 5));
    painter.restore();
    painter.setPen(QPen(QColor(0x9a, 0xa8, 0xb8), 1.2));
    for (int line = 0; line < 5; ++line) {
        const double y = 122 + line * 7;
        painter.drawLine(QPointF(18, y), QPointF(44, y - 2));
        painter.drawLine(QPointF(56, y - 2), QPointF(82, y));
    }
    painter.end();

    if (!image.save(QString::fromLocal8Bit(argv[1]), "JPEG", 90)) {
        std::fprintf(stderr, "aboutpicture: cannot write %s\n", argv[1]);
        return 1;
    }
    return 0;
}
