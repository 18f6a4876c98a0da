#pragma once

#include <QElapsedTimer>
#include <QObject>
#include <QTimer>

namespace brevlin {

// With BREVLIN_STARTUP_REPORT set in the environment, tells on standard error how long the
// window's thread went without running its timers between the window being shown and the
// document named on the command line being shown and coloured:
//
//   startup: longest gap 87 ms
//
// A benchmark starting the program reads the line; otherwise this does nothing.
class StartupReport : public QObject
{
public:
    StartupReport();

    // Prints the line once the pending paints are done, once.
    void documentShown();

protected:
    void customEvent(QEvent *event) override;

private:
    QElapsedTimer m_clock;
    QTimer m_probe;
    qint64 m_last = 0;
    qint64 m_longest = 0;
};

} // namespace brevlin
