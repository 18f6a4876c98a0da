#include "dialogs/colorswatch.h"

#include <QMouseEvent>
#include <QPainter>

namespace brevlin {

ColorSwatch::ColorSwatch(QWidget *parent) : QWidget(parent) {}

void ColorSwatch::setColor(const QColor &color)
{
    m_color = color;
    update();
}

void ColorSwatch::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setPen(Qt::black);
    painter.setBrush(m_color);
    painter.drawRect(rect().adjusted(0, 0, -1, -1));
}

void ColorSwatch::mouseReleaseEvent(QMouseEvent *event)
{
    // Only a release over the swatch counts, as with a button.
    if (rect().contains(event->position().toPoint()))
        emit mouseReleased(event->button());
}

} // namespace brevlin
