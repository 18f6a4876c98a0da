#include "mainwindow.h"
#include "toolicons.h"

#include <QApplication>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    brevlin::useFallbackIconTheme();
    QApplication::setApplicationName(QStringLiteral("Brevlin 1.0"));
    brevlin::MainWindow window;
    window.show();
    return QApplication::exec();
}
