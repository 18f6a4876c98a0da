#pragma once

#include "optimize/progresssink.h"

#include <QDialog>

#include <memory>

class QProgressBar;

namespace brevlin {

// The "Optimizing..." window: one progress bar, no title-bar buttons. While it shows it is
// application modal, so nothing else in the program takes input while the pass runs.
class OptProgress : public QDialog
{
    Q_OBJECT

public:
    explicit OptProgress(QWidget *parent = nullptr);

    QProgressBar *pbOptimize = nullptr;

    // Only the pass closes the window: Escape and close requests are ignored.
    void reject() override;

protected:
    void closeEvent(QCloseEvent *event) override;
};

// The document pass's progress, shown in an OptProgress window over `owner`: begin opens
// the window, end closes it. The bar shows whole percents and is redrawn, and waiting events
// handled, only when the percent shown changes - never once per step.
class OptProgressSink : public ProgressSink
{
public:
    explicit OptProgressSink(QWidget *owner);
    ~OptProgressSink() override;

    void begin(Pos largest) override;
    void step(Pos position) override;
    void end() override;

private:
    QWidget *m_owner;
    std::unique_ptr<OptProgress> m_window;
    Pos m_largest = 0;
    int m_shown = 0; // the percent on the bar
};

} // namespace brevlin
