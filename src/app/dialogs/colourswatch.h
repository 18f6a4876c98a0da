#pragma once

#include <QColor>
#include <QWidget>

namespace brevlin {

// A rectangle filled with one colour inside a thin black frame. It reports the release of
// any mouse button over it.
class ColourSwatch : public QWidget
{
    Q_OBJECT

public:
    explicit ColourSwatch(QWidget *parent = nullptr);

    QColor colour() const { return m_colour; }
    void setColour(const QColor &colour);

signals:
    void mouseReleased(Qt::MouseButton button);

protected:
    void paintEvent(QPaintEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    QColor m_colour = Qt::black;
};

} // namespace brevlin
