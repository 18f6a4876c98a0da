#pragma once

#include <QDialog>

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

    // Shows the window centred over `owner` and returns once it is on the screen and drawn, so
    // that the first moments of the pass are shown too.
    void showOver(QWidget *owner);
    // Shows `percent` (0 to 100) on the bar.
    void setPercent(int percent);

    // Only the pass closes the window: Escape and close requests are ignored.
    void reject() override;

protected:
    void closeEvent(QCloseEvent *event) override;
};

} // namespace brevlin
