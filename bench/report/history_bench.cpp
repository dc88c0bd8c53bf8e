// Building the history report's list for 29 days (four weeks ending today)
// and for 365 and 366 days, every slot of every day holding three entries;
// beside it SQLite answering the same sums (GROUP BY date, slot) over the same
// records kept in one table with an index on (date, slot).
//
// Ours reads 6 meal files a day and makes the list's lines; SQLite gives the
// rows of sums only. Counter `lines` (ours) and `rows` (SQLite) show that
// both covered the whole range.
//
// The trends of 30 and 365 days on the same files: reading the day sums
// alone (Trends/read) and reading them and building the chart's series and
// axes (Trends/ours), beside SQLite's GROUP BY date over the same rows.

#include "store/history.h"
#include "store/mealslots.h"
#include "store/trends.h"
#include "trendchart.h"

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <QChart>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <cstdio>
#include <cstdlib>
#include <memory>

namespace {

constexpr int kYearDays = 366;
constexpr int kEntries = 3;
const QDate kLastDay(2026, 12, 31);

void fail(const char* what)
{
    std::fprintf(stderr, "history_bench: %s\n", what);
    std::exit(1);
}

struct Entry {
    const char* fat;
    const char* carb;
    const char* prot;
    const char* cal;
    const char* servings;
};
constexpr Entry kEntryKinds[kEntries] = {
    {"3.5  ", "20   ", "4    ", "120  ", " 2 "},
    {"12.2 ", "30   ", "25.5 ", "350  ", " 1 "},
    {".5   ", "11   ", "2    ", "60   ", ".5 "},
};

QByteArray mealRecord(const QString& slot, const Entry& e)
{
    QByteArray bytes = slot.toLatin1().leftJustified(10, ' ') + QByteArray("12/31/26  ") +
                       QByteArray("Some food").leftJustified(65, ' ');
    bytes += QByteArray(e.fat) + e.carb + e.prot + e.cal + e.servings;
    return bytes + QByteArray(100, '\0');
}

struct Data {
    QTemporaryDir dir;
    sqlite3* sql = nullptr;
    ~Data() { sqlite3_close(sql); }
};

// A year of meals ending on kLastDay, as meal files and as one SQLite table.
Data& data()
{
    static std::unique_ptr<Data> made;
    if (made)
        return *made;
    made = std::make_unique<Data>();
    const QByteArray dbPath = QDir(made->dir.path()).filePath("meals.sqlite").toLocal8Bit();
    if (sqlite3_open(dbPath.constData(), &made->sql) != SQLITE_OK)
        fail("sqlite3_open");
    sqlite3_exec(made->sql,
                 "PRAGMA journal_mode=OFF; PRAGMA synchronous=OFF;"
                 "CREATE TABLE meals(date TEXT, slot INTEGER, fat REAL, carb REAL, prot REAL, cal REAL,"
                 " servings REAL); BEGIN;",
                 nullptr, nullptr, nullptr);
    sqlite3_stmt* insert = nullptr;
    sqlite3_prepare_v2(made->sql, "INSERT INTO meals VALUES(?,?,?,?,?,?,?)", -1, &insert, nullptr);
    for (int i = 0; i < kYearDays; ++i) {
        const QDate day = kLastDay.addDays(-i);
        const QByteArray iso = day.toString(Qt::ISODate).toLatin1();
        for (int slot = 0; slot < store::kSlotCount; ++slot) {
            QByteArray file;
            for (const Entry& e : kEntryKinds) {
                file += mealRecord(store::slotName(slot), e);
                sqlite3_bind_text(insert, 1, iso.constData(), -1, SQLITE_TRANSIENT);
                sqlite3_bind_int(insert, 2, slot);
                int column = 3;
                for (const char* value : {e.fat, e.carb, e.prot, e.cal, e.servings})
                    sqlite3_bind_double(insert, column++, std::atof(value));
                if (sqlite3_step(insert) != SQLITE_DONE)
                    fail("sqlite insert");
                sqlite3_reset(insert);
            }
            QFile out(QDir(made->dir.path()).filePath(store::mealFileName(day, slot)));
            if (!out.open(QIODevice::WriteOnly) || out.write(file) != file.size())
                fail("cannot write a meal file");
        }
    }
    sqlite3_finalize(insert);
    sqlite3_exec(made->sql, "COMMIT; CREATE INDEX meals_day ON meals(date, slot); ANALYZE;", nullptr, nullptr, nullptr);
    return *made;
}

void Ours(benchmark::State& state)
{
    Data& d = data();
    const QDate from = kLastDay.addDays(1 - state.range(0));
    qsizetype lines = 0;
    for (auto _ : state) {
        const store::History history = store::buildHistory(d.dir.path(), from, kLastDay);
        lines = history.lines.size();
        benchmark::DoNotOptimize(history.lines.constData());
    }
    state.counters["lines"] = static_cast<double>(lines);
}

// The peer: one grouped query over the same rows, for the days of the range.
void runGroupedQuery(benchmark::State& state, const char* sql, const char* counter)
{
    Data& d = data();
    const QByteArray from = kLastDay.addDays(1 - state.range(0)).toString(Qt::ISODate).toLatin1();
    const QByteArray to = kLastDay.toString(Qt::ISODate).toLatin1();
    sqlite3_stmt* query = nullptr;
    if (sqlite3_prepare_v2(d.sql, sql, -1, &query, nullptr) != SQLITE_OK)
        fail(sqlite3_errmsg(d.sql));
    int rows = 0;
    for (auto _ : state) {
        sqlite3_bind_text(query, 1, from.constData(), -1, SQLITE_STATIC);
        sqlite3_bind_text(query, 2, to.constData(), -1, SQLITE_STATIC);
        double total = 0;
        rows = 0;
        while (sqlite3_step(query) == SQLITE_ROW) {
            total += sqlite3_column_double(query, 5);
            ++rows;
        }
        sqlite3_reset(query);
        benchmark::DoNotOptimize(total);
    }
    sqlite3_finalize(query);
    state.counters[counter] = rows;
}

void Sqlite(benchmark::State& state)
{
    runGroupedQuery(state,
                    "SELECT date, slot, SUM(fat * servings), SUM(carb * servings), SUM(prot * servings),"
                    " SUM(cal * servings) FROM meals WHERE date BETWEEN ?1 AND ?2"
                    " GROUP BY date, slot ORDER BY date, slot",
                    "rows");
}

void TrendsRead(benchmark::State& state)
{
    Data& d = data();
    const QDate from = kLastDay.addDays(1 - state.range(0));
    std::size_t days = 0;
    for (auto _ : state) {
        const store::Trends trends = store::buildTrends(d.dir.path(), from, kLastDay);
        days = trends.days.size();
        benchmark::DoNotOptimize(trends.days.data());
    }
    state.counters["days"] = static_cast<double>(days);
}

void TrendsChart(benchmark::State& state)
{
    Data& d = data();
    const QDate from = kLastDay.addDays(1 - state.range(0));
    const store::Goals goals{2000, 30, std::nullopt, 50};
    std::size_t days = 0;
    for (auto _ : state) {
        const store::Trends trends = store::buildTrends(d.dir.path(), from, kLastDay);
        const TrendChart chart = buildTrendChart(trends.days, goals);
        days = trends.days.size();
        benchmark::DoNotOptimize(chart.chart);
        delete chart.chart;
    }
    state.counters["days"] = static_cast<double>(days);
}

void TrendsSqlite(benchmark::State& state)
{
    runGroupedQuery(state,
                    "SELECT date, COUNT(*), SUM(fat * servings), SUM(carb * servings), SUM(prot * servings),"
                    " SUM(cal * servings) FROM meals WHERE date BETWEEN ?1 AND ?2"
                    " GROUP BY date ORDER BY date",
                    "days");
}

} // namespace

BENCHMARK(Ours)->Name("History/ours")->Arg(29)->Arg(365)->Arg(kYearDays)->Unit(benchmark::kMillisecond);
BENCHMARK(Sqlite)->Name("History/sqlite")->Arg(29)->Arg(365)->Arg(kYearDays)->Unit(benchmark::kMillisecond);
BENCHMARK(TrendsRead)->Name("Trends/read")->Arg(30)->Arg(365)->Unit(benchmark::kMillisecond);
BENCHMARK(TrendsChart)->Name("Trends/ours")->Arg(30)->Arg(365)->Unit(benchmark::kMillisecond);
BENCHMARK(TrendsSqlite)->Name("Trends/sqlite")->Arg(30)->Arg(365)->Unit(benchmark::kMillisecond);
