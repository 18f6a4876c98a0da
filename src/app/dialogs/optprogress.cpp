#include "dialogs/optprogress.h"

#include "windowposition.h"

#include <QCloseEvent>
#include <QProgressBar>

namespace brevlin {

// No title bar: a window manager may give every titled window its buttons (openbox keeps
// minimise and close whatever the window asks for), and nothing may stop the pass.
OptProgress::OptProgress(QWidget *parent) : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint)
{
    setObjectName(QStringLiteral("OptProgress"));
    setWindowTitle(tr("Optimizing..."));
    setFixedSize(210, 34);
    pbOptimize = new QProgressBar(this);
    pbOptimize->setObjectName(QStringLiteral("pbOptimize"));
    pbOptimize->setGeometry(12, 8, 185, 16);
    pbOptimize->setRange(0, 100);
    pbOptimize->setTextVisible(false);
}

void OptProgress::showOver(QWidget *owner)
{
    pbOptimize->setValue(0);
    show();
    if (owner)
        CenterFormOver(owner, this);
}

void OptProgress::setPercent(int percent)
{
    if (percent != pbOptimize->value())
        pbOptimize->setValue(percent);
}

int OptProgress::percent() const
{
    return pbOptimize->value();
}

void OptProgress::closeEvent(QCloseEvent *event)
{
    event->ignore();
}

void OptProgress::reject() {}

} // namespace brevlin
