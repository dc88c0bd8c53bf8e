/*
 * Builds a chart of each day's energy. Each day gets a stacked bar that splits its calories into
 * fat, carbohydrate and protein, scaled from grams by 9, 4 and 4. A scatter series on a second,
 * right-hand axis from 0 to 100 marks the day's fat share in per cent, and a line marks each goal
 * that is set. The returned TrendChart carries the chart, its bar sets and the scatter series.
 */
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
                      const QColor& colour, Qt::PenStyle style)
{
    auto* line = new QLineSeries;
    line->setName(name);
    // Bar category i is centred on x = i, so a line from -0.5 to days - 0.5 spans the full width
    // of the first and last bars.
    line->append(-0.5, value);
    line->append(days - 0.5, value);
    line->setPen(QPen(colour, 2, style));
    chart->addSeries(line);
    line->attachAxis(x);
    line->attachAxis(y);
    return line;
}

// A week's bars carry their day; longer ranges name their first and last
// day in the axis title, as their bars are too narrow for a label.
QString categoryText(const QDate& date)
{
    // For example "Mon 3", in English whatever the system locale.
    return QLocale(QLocale::English, QLocale::UnitedStates).toString(date, QStringLiteral("ddd d"));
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
    // The range in the picture itself, so that an exported chart says it.
    if (!days.empty()) {
        const QLocale english(QLocale::English, QLocale::UnitedStates);
        chart->setTitle(QStringLiteral("%1 to %2")
                            .arg(english.toString(days.front().date, QStringLiteral("d MMM yyyy")),
                                 english.toString(days.back().date, QStringLiteral("d MMM yyyy"))));
    }
    const int n = static_cast<int>(days.size());

    QList<qreal> fat, carb, prot;
    fat.reserve(n);
    carb.reserve(n);
    prot.reserve(n);
    QStringList categories;
    categories.reserve(n);
    double highest = 0;
    auto* share = new QScatterSeries;
    share->setName(QStringLiteral("Fat %"));
    // Markers are smaller past 90 days, where the points crowd together.
    share->setMarkerSize(n > 90 ? 4 : 7);
    share->setPen(Qt::NoPen);
    share->setColor(dark ? QColor(255, 120, 150) : QColor(176, 32, 96));
    for (int i = 0; i < n; ++i) {
        const store::DayFigures& day = days[static_cast<std::size_t>(i)];
        fat << day.sums.fat * 9;
        carb << day.sums.carb * 4;
        prot << day.sums.prot * 4;
        // highest is the tallest stack, which the kcal axis must reach.
        highest = std::max(highest, day.sums.fat * 9 + day.sums.carb * 4 + day.sums.prot * 4);
        categories << (n <= 7 ? categoryText(day.date) : day.date.toString(Qt::ISODate));
        if (day.entries > 0) {
            // Only days with entries and a fat share get a point, placed at the day's category
            // index; other days leave a gap.
            if (const std::optional<double> fatShare = day.sums.fatShare())
                share->append(i, *fatShare * 100);
        }
    }
    auto* series = new QStackedBarSeries;
    series->setBarWidth(0.8);
    for (auto [name, values] : {std::pair{QStringLiteral("Fat"), &fat}, std::pair{QStringLiteral("Carbs"), &carb},
                                std::pair{QStringLiteral("Protein"), &prot}}) {
        auto* set = new QBarSet(name);
        // Thin bars drawn with an outline would show the outline only.
        set->setPen(Qt::NoPen);
        set->append(*values);
        series->append(set);
        made.bars << set;
    }
    chart->addSeries(series);

    auto* x = new QBarCategoryAxis;
    x->append(categories);
    x->setLabelsVisible(n <= 7);
    x->setGridLineVisible(false);
    chart->addAxis(x, Qt::AlignBottom);
    series->attachAxis(x);

    auto* kcal = new QValueAxis;
    kcal->setTitleText(QStringLiteral("kcal"));
    kcal->setLabelFormat(QStringLiteral("%.0f"));
    // The top is the largest of the tallest bar, the calorie goal and 100, plus 8 % headroom, then
    // rounded by applyNiceNumbers. For example, a 2000 kcal day gives 2160 before rounding.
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

    if (goals.calories) {
        goalLine(chart, QStringLiteral("kcal goal"), *goals.calories, n, x, kcal, dark ? Qt::white : Qt::black,
                 Qt::SolidLine);
    }
    if (goals.fatShare)
        goalLine(chart, QStringLiteral("Fat % goal"), *goals.fatShare, n, x, percent, share->color(), Qt::DashLine);
    return made;
}
