#include "trendchart.h"

#include <QBarCategoryAxis>
#include <QBarSet>
#include <QChart>
#include <QLineSeries>
#include <QLocale>
#include <QPen>
#include <QScatterSeries>
#include <QStackedBarSeries>
#include <QValueAxis>

#include <algorithm>

namespace {

// A horizontal line across every day, at `value` of `axis`.
QLineSeries* goalLine(QChart* chart, const QString& name, double value, int days, QAbstractAxis* x, QAbstractAxis* y,
                      Qt::PenStyle style)
{
    auto* line = new QLineSeries;
    line->setName(name);
    line->append(-0.5, value);
    line->append(days - 0.5, value);
    QPen pen = line->pen();
    pen.setStyle(style);
    pen.setWidthF(2);
    line->setPen(pen);
    chart->addSeries(line);
    line->attachAxis(x);
    line->attachAxis(y);
    return line;
}

// Dates under the bars while they can be read; longer ranges name their
// first and last day in the axis title and leave the bars unlabelled.
QString categoryText(const QDate& date, qsizetype days)
{
    const QLocale english(QLocale::English, QLocale::UnitedStates);
    return english.toString(date, days <= 7 ? QStringLiteral("ddd d MMM") : QStringLiteral("MM-dd"));
}

} // namespace

TrendChart buildTrendChart(const std::vector<store::DayFigures>& days, const store::Goals& goals, bool dark)
{
    TrendChart made;
    auto* chart = new QChart;
    made.chart = chart;
    chart->setTheme(dark ? QChart::ChartThemeDark : QChart::ChartThemeLight);
    chart->setAnimationOptions(QChart::NoAnimation);
    chart->legend()->setAlignment(Qt::AlignBottom);
    const int n = static_cast<int>(days.size());

    QList<qreal> fat, carb, prot;
    fat.reserve(n);
    carb.reserve(n);
    prot.reserve(n);
    QStringList categories;
    categories.reserve(n);
    double highest = 0;
    auto* share = new QScatterSeries;
    share->setName(QStringLiteral("Fat share (%)"));
    share->setMarkerSize(7);
    for (int i = 0; i < n; ++i) {
        const store::DayFigures& day = days[static_cast<std::size_t>(i)];
        fat << day.sums.fat * 9;
        carb << day.sums.carb * 4;
        prot << day.sums.prot * 4;
        highest = std::max(highest, day.sums.fat * 9 + day.sums.carb * 4 + day.sums.prot * 4);
        categories << (n <= 31 ? categoryText(day.date, n) : day.date.toString(Qt::ISODate));
        if (day.entries > 0) {
            if (const std::optional<double> fatShare = day.sums.fatShare())
                share->append(i, *fatShare * 100);
        }
    }
    auto* series = new QStackedBarSeries;
    series->setBarWidth(0.8);
    for (auto [name, values] : {std::pair{QStringLiteral("Fat (kcal)"), &fat},
                                std::pair{QStringLiteral("Carbohydrate (kcal)"), &carb},
                                std::pair{QStringLiteral("Protein (kcal)"), &prot}}) {
        auto* set = new QBarSet(name);
        set->append(*values);
        series->append(set);
        made.bars << set;
    }
    chart->addSeries(series);

    auto* x = new QBarCategoryAxis;
    x->append(categories);
    x->setLabelsVisible(n <= 31);
    x->setLabelsAngle(n <= 7 ? 0 : -90);
    x->setGridLineVisible(false);
    if (n > 0 && n > 31) {
        const QLocale english(QLocale::English, QLocale::UnitedStates);
        x->setTitleText(QStringLiteral("%1 to %2").arg(english.toString(days.front().date, QStringLiteral("d MMM yyyy")),
                                                      english.toString(days.back().date, QStringLiteral("d MMM yyyy"))));
    }
    chart->addAxis(x, Qt::AlignBottom);
    series->attachAxis(x);

    auto* kcal = new QValueAxis;
    kcal->setTitleText(QStringLiteral("kcal"));
    kcal->setLabelFormat(QStringLiteral("%.0f"));
    kcal->setRange(0, std::max({highest, goals.calories.value_or(0), 100.0}) * 1.08);
    kcal->applyNiceNumbers();
    chart->addAxis(kcal, Qt::AlignLeft);
    series->attachAxis(kcal);

    auto* percent = new QValueAxis;
    percent->setTitleText(QStringLiteral("% of calories from fat"));
    percent->setLabelFormat(QStringLiteral("%.0f"));
    percent->setRange(0, 100);
    percent->setGridLineVisible(false);
    chart->addAxis(percent, Qt::AlignRight);
    chart->addSeries(share);
    share->attachAxis(x);
    share->attachAxis(percent);
    made.fatShare = share;

    if (goals.calories)
        goalLine(chart, QStringLiteral("Calorie goal"), *goals.calories, n, x, kcal, Qt::SolidLine);
    if (goals.fatShare)
        goalLine(chart, QStringLiteral("Fat share goal"), *goals.fatShare, n, x, percent, Qt::DashLine);
    return made;
}
