#include "startupreport.h"

#include <QCoreApplication>
#include <QEvent>

#include <algorithm>
#include <cstdio>

namespace brevlin {

StartupReport::StartupReport()
{
    if (qEnvironmentVariableIsEmpty("BREVLIN_STARTUP_REPORT"))
        return;
    m_probe.setTimerType(Qt::PreciseTimer);
    QObject::connect(&m_probe, &QTimer::timeout, [this] {
        const qint64 now = m_clock.elapsed();
        m_longest = std::max(m_longest, now - m_last);
        m_last = now;
    });
    m_probe.start(10);
    m_clock.start();
}

void StartupReport::documentShown()
{
    if (!m_probe.isActive())
        return;
    // Once what is already queued has run (the command's result shown), an event posted at the
    // priority of the windows' paint requests comes after those: the text is then on the screen.
    QTimer::singleShot(0, &m_probe, [this] {
        QCoreApplication::postEvent(this, new QEvent(QEvent::User), Qt::LowEventPriority);
    });
}

void StartupReport::customEvent(QEvent *event)
{
    if (event->type() != QEvent::User || !m_probe.isActive())
        return;
    m_longest = std::max(m_longest, m_clock.elapsed() - m_last);
    m_probe.stop();
    std::fprintf(stderr, "startup: longest gap %lld ms\n", static_cast<long long>(m_longest));
    std::fflush(stderr);
}

} // namespace brevlin
