#pragma once

#include <QDialog>

class QProgressBar;

namespace brevlin {

// The "Optimizing..." window: one progress bar, no title-bar buttons. It blocks nothing: the
// main window stays alive while the pass runs, and the command runner keeps the commands
// from starting meanwhile.
class OptProgress : public QDialog
{
    Q_OBJECT

public:
    explicit OptProgress(QWidget *parent = nullptr);

    // Shows the window centred over `owner`, its bar at 0.
    void showOver(QWidget *owner);
    // Shows `percent` (0 to 100) on the bar.
    void setPercent(int percent);
    // What the bar shows, 0 to 100.
    int percent() const;

    // Only the pass closes the window: Escape and close requests are ignored.
    void reject() override;

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    QProgressBar *pbOptimize = nullptr;
};

} // namespace brevlin
