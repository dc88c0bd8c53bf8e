// The test container's window: the registered controls on the left, the
// chosen one drawn over a background colour in the middle, its properties
// and commands on the right.
#pragma once

#include "control_view.h"

#include <QMainWindow>

class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QSpinBox;

class TestconWindow : public QMainWindow {
public:
    TestconWindow(const QString& progId, QColor background);

private:
    void refreshList();
    void chooseControl(const QString& progId);
    void readProperties();
    void redraw();
    void setColourProperty(DISPID id);
    void chooseBackground();
    void saveState();
    void loadState();
    void report(const QString& message);

    ControlView view_;
    QColor background_;
    QListWidget* list_;
    QLabel* canvas_;
    QLineEdit* text_;
    QPushButton* foreColor_;
    QPushButton* backColor_;
    QSpinBox* shadowLength_;
    QSpinBox* shadowDirection_;
    bool reading_ = false;
};
