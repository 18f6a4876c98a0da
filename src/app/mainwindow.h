#pragma once

#include <QMainWindow>

namespace brevlin {

class MainWindow : public QMainWindow
{
    Q_OBJECT

public:
    explicit MainWindow(QWidget *parent = nullptr);
};

} // namespace brevlin
