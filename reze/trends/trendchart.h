// The trends chart: one stacked bar per day (calories from fat, carbohydrate
// and protein at 9, 4 and 4 per gram), the calorie goal as a line, and each
// day's fat share as a point on a second axis with its goal as a dashed line.
// A day without entries has no bar and no point: a gap, not a zero day.
#pragma once

#include "store/goals.h"
#include "store/trends.h"

#include <QList>

#include <vector>

QT_BEGIN_NAMESPACE
class QBarSet;
class QChart;
class QScatterSeries;
QT_END_NAMESPACE

struct TrendChart {
    QChart* chart = nullptr;            // owned by the caller (or a chart view)
    QList<QBarSet*> bars;               // fat, carbohydrate, protein; index = day
    QScatterSeries* fatShare = nullptr; // x = day
};

// Builds the chart for `days`; `dark` picks the dark theme.
TrendChart buildTrendChart(const std::vector<store::DayFigures>& days, const store::Goals& goals, bool dark = false);
