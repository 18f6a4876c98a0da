#include "dialogs/optprogress.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QProgressBar>

namespace brevlin {

OptProgress::OptProgress(QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
{
    setObjectName(QStringLiteral("OptProgress"));
    setWindowTitle(tr("Optimizing..."));
    setWindowModality(Qt::ApplicationModal);
    setFixedSize(210, 34);
    move(254, 240);
    pbOptimize = new QProgressBar(this);
    pbOptimize->setObjectName(QStringLiteral("pbOptimize"));
    pbOptimize->setGeometry(12, 8, 185, 16);
    pbOptimize->setRange(0, 100);
    pbOptimize->setTextVisible(false);
}

void OptProgress::closeEvent(QCloseEvent *event)
{
    event->ignore();
}

void OptProgress::reject() {}

OptProgressSink::OptProgressSink(QWidget *owner) : m_owner(owner) {}

OptProgressSink::~OptProgressSink() = default;

void OptProgressSink::begin(Pos largest)
{
    m_largest = largest;
    m_shown = 0;
    m_window = std::make_unique<OptProgress>(m_owner);
    m_window->pbOptimize->setValue(0);
    m_window->show();
    QCoreApplication::processEvents();
}

void OptProgressSink::step(Pos position)
{
    if (!m_window)
        return;
    const int percent =
        m_largest <= 0 || position >= m_largest ? 100 : int(position * 100 / m_largest);
    if (percent == m_shown)
        return;
    m_shown = percent;
    m_window->pbOptimize->setValue(percent);
    m_window->pbOptimize->repaint();
    // The window is modal: input to the rest of the program stays blocked, paints go on.
    QCoreApplication::processEvents();
}

void OptProgressSink::end()
{
    m_window.reset();
}

} // namespace brevlin
