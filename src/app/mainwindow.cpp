#include "mainwindow.h"

namespace brevlin {

MainWindow::MainWindow(QWidget *parent) : QMainWindow(parent)
{
    setWindowTitle(QStringLiteral("Brevlin"));
}

} // namespace brevlin
