#pragma once

#include <QColor>
#include <QWidget>

namespace brevlin {

// A rectangle filled with one colour inside a thin black frame. It reports the release of
// any mouse button over it.
class ColorSwatch : public QWidget
{
    Q_OBJECT

public:
    explicit ColorSwatch(QWidget *parent = nullptr);

    QColor color() const { return m_color; }
    void setColor(const QColor &color);

signals:
    void mouseReleased(Qt::MouseButton button);

protected:
    void paintEvent(QPaintEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    QColor m_color = Qt::black;
};

} // namespace brevlin
