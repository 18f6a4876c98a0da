#include "dialogs/colourswatch.h"

#include <QMouseEvent>
#include <QPainter>

namespace brevlin {

ColourSwatch::ColourSwatch(QWidget *parent) : QWidget(parent) {}

void ColourSwatch::setColour(const QColor &colour)
{
    m_colour = colour;
    update();
}

void ColourSwatch::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setPen(Qt::black);
    painter.setBrush(m_colour);
    painter.drawRect(rect().adjusted(0, 0, -1, -1));
}

void ColourSwatch::mouseReleaseEvent(QMouseEvent *event)
{
    // Only a release over the swatch counts, as with a button.
    if (rect().contains(event->position().toPoint()))
        emit mouseReleased(event->button());
}

} // namespace brevlin
