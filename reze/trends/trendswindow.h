// The trends window: the 7, 30, 90 or 365 days that end on the date chosen on
// the main window's calendar, as a chart and as a table of the same figures,
// with the averages over the days with entries and the goals kept. A day's bar
// (double-click) or row (Enter) sets the main window's calendar to that day.
// The chart can be exported as PNG or PDF and printed.
#pragma once

#include "childwindow.h"

#include "store/goals.h"

#include <QDate>

#include <functional>

QT_BEGIN_NAMESPACE
class QChartView;
class QComboBox;
class QLabel;
class QPainter;
class QPushButton;
class QRectF;
class QTableView;
QT_END_NAMESPACE
class TrendsModel;
struct dietmod;

namespace ui {
class Dialogs;
}

class TrendsWindow final : public ChildWindow {
    Q_OBJECT
public:
    // The range ends on `lastDay`; `showDay` sets the main window's calendar.
    TrendsWindow(dietmod& state, ui::Dialogs& dialogs, QDate lastDay, std::function<void(QDate)> showDay,
                 QWidget* mainWindow);
    ~TrendsWindow() override;

    // Shows the window over the main window with the last `days` days (one
    // of kRanges).
    void form_load(int days = 7);

    // The day counts the range box offers.
    static constexpr int kRanges[] = {7, 30, 90, 365};

protected:
    void closeRequested() override { quitcmd_click(); }
    void keyPressEvent(QKeyEvent* event) override;

private:
    void buildControls();
    // Reads the days of the chosen range and shows them.
    void makechart();
    void fitColumns();
    void drawChart(QPainter& painter, const QRectF& target);
    QString writeChartPng(const QString& path);
    QString writeChartPdf(const QString& path);
    void dayChosen(int row);
    void barHovered(bool over, int row);

    void rangebox_click();
    void exportcmd_click();
    void printcmd_click();
    void quitcmd_click() { finish(); }

    dietmod& dm_;
    ui::Dialogs& dialogs_;
    QDate lastDay_;
    std::function<void(QDate)> showDay_;
    store::Goals goals_;

    QComboBox* rangebox = nullptr;
    QLabel* rangelbl = nullptr;
    QChartView* chartview = nullptr;
    QTableView* daystable = nullptr;
    QLabel* summarylbl = nullptr;
    QPushButton* quitcmd = nullptr;
    TrendsModel* days_ = nullptr;
};
