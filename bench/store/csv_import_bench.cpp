// Importing a food table of 100,000 rows from CSV: the export of a food
// database of the USDA foods repeated (names with a copy number), read back.
// Target: under 2 s for the whole import.
//
// - CsvImport/brevalon: read the file, check every row, append all the foods
//   to an empty reze.dat in one write, as import-csv and the preview do.
// - CsvImport/sqlite: beside it, the same rows read by the same reader and
//   inserted into a SQLite table in one transaction, written to disk as
//   durably (synchronous=FULL).
// - CsvImport/append_each: the foods appended one call (one lock, one
//   flush) each, as 100,000 add-food commands would; 1,000 rows only.
// - CsvRead and FoodCsvCheck: the reader alone, and reader and checks.

#include "store/csv.h"
#include "store/foodcsv.h"
#include "store/fooddatabase.h"
#include "store/recordfile.h"
#include "store/referencebuilder.h"

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <cstdio>
#include <cstdlib>
#include <memory>

namespace {

// Row count of the full-size runs; append_each takes 1,000 instead, since every food there is its
// own append.
constexpr int kRows = 100000;

// Any setup or import error ends the process with status 1, so a run never reports a time for a
// partial import.
[[noreturn]] void fail(const char* what)
{
    std::fprintf(stderr, "csv_import_bench: %s\n", what);
    std::exit(1);
}

// The CSV file of `count` foods, made once per count.
struct Table {
    // The directory and its files stay until the process exits, because each Table lives in the
    // static map below.
    QTemporaryDir dir;
    QString path;
    // The CSV text kept in memory, so that the reader-only benchmarks do not time a file read.
    std::string bytes;
};

// Builds the table for a count on the first call and returns the cached one afterwards: the
// reference file is built, its 120-byte records are repeated up to `count` into reze.dat, and that
// database's CSV export becomes foods.csv.
const Table& table(int count)
{
    static std::map<int, std::unique_ptr<Table>> tables;
    auto& slot = tables[count];
    if (slot)
        return *slot;
    slot = std::make_unique<Table>();
    const QDir dir(slot->dir.path());
    if (!store::buildReferenceFile(QStringLiteral(USDA_DIR), dir.filePath("bvuninst.dlm")).ok())
        fail("cannot build the reference file");
    QFile file(dir.filePath("bvuninst.dlm"));
    if (!file.open(QIODevice::ReadOnly))
        fail("cannot read the reference file");
    const QByteArray reference = file.readAll();
    // Integer division counts only whole 120-byte records, so a trailing partial record is
    // ignored.
    const int referenceCount = static_cast<int>(reference.size() / 120);
    QByteArray foods;
    for (int i = 0; i < count; ++i) {
        QByteArray record = reference.mid(qsizetype(i % referenceCount) * 120, 120);
        // Rows past the first pass get a copy number: if the reference holds 8,463 records, row
        // 10,000 takes record 1,537 as copy 1, named "<name> (1)".
        if (const int copy = i / referenceCount; copy > 0) {
            const QByteArray name = record.left(65).trimmed() + " (" + QByteArray::number(copy) + ")";
            // The name is the trimmed first 65 bytes plus its suffix, cut back to 65 and
            // space-padded, so a name that already fills the field loses its suffix.
            record.replace(0, 65, name.left(65).leftJustified(65, ' '));
        }
        foods += record;
    }
    QFile out(dir.filePath("reze.dat"));
    if (!out.open(QIODevice::WriteOnly) || out.write(foods) != foods.size())
        fail("cannot write reze.dat");
    out.close();
    store::FoodDatabase db;
    if (!db.open(dir.filePath("reze.dat")).ok())
        fail("cannot open reze.dat");
    // The CSV is produced by the database's own export, so the import benchmarks read back exactly
    // what an export writes.
    const QByteArray csv = store::foodsCsv(db).toUtf8();
    slot->path = dir.filePath("foods.csv");
    QFile written(slot->path);
    if (!written.open(QIODevice::WriteOnly) || written.write(csv) != csv.size())
        fail("cannot write foods.csv");
    slot->bytes = csv.toStdString();
    return *slot;
}

// Reads foods.csv from disk on every call, so the import benchmarks time the file read as well as
// the parse.
std::string readTable(const Table& t)
{
    std::string bytes;
    if (!store::readWholeFile(t.path, bytes).ok())
        fail("cannot read foods.csv");
    return bytes;
}

void BM_ImportBrevalon(benchmark::State& state)
{
    const Table& t = table(static_cast<int>(state.range(0)));
    std::size_t stored = 0;
    // Every round starts from an empty directory; creating it and removing it afterwards are kept
    // outside the timed part.
    for (auto _ : state) {
        state.PauseTiming();
        auto into = std::make_unique<QTemporaryDir>();
        state.ResumeTiming();

        const store::FoodCsvImport import = store::readFoodCsv(readTable(t));
        if (!import.ok())
            fail("the table does not import");
        store::FoodDatabase db;
        // The food count read back after the append is what the `foods` counter reports, taken
        // from the last round.
        if (!db.open(QDir(into->path()).filePath("reze.dat")).ok() || !db.appendFoods(import.foods()).ok())
            fail("cannot append the foods");
        stored = static_cast<std::size_t>(db.foodcount());

        state.PauseTiming();
        into.reset();
        state.ResumeTiming();
    }
    state.counters["foods"] = static_cast<double>(stored);
}

void BM_ImportSqlite(benchmark::State& state)
{
    const Table& t = table(static_cast<int>(state.range(0)));
    std::size_t stored = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto into = std::make_unique<QTemporaryDir>();
        state.ResumeTiming();

        // The same CSV reader as the import side, but without the food checks of readFoodCsv.
        const std::vector<store::CsvRow> rows = store::readCsv(readTable(t));
        sqlite3* sql = nullptr;
        const QByteArray file = QFile::encodeName(QDir(into->path()).filePath("foods.sqlite"));
        if (sqlite3_open(file.constData(), &sql) != SQLITE_OK)
            fail("sqlite3_open");
        const auto exec = [&](const char* text) {
            if (sqlite3_exec(sql, text, nullptr, nullptr, nullptr) != SQLITE_OK)
                fail(sqlite3_errmsg(sql));
        };
        exec("PRAGMA synchronous=FULL;"
             "CREATE TABLE foods(id INTEGER PRIMARY KEY, name TEXT, serving TEXT, fat REAL, carb REAL, prot REAL,"
             " cal REAL); BEGIN");
        sqlite3_stmt* insert = nullptr;
        sqlite3_prepare_v2(sql, "INSERT INTO foods(name, serving, fat, carb, prot, cal) VALUES(?1,?2,?3,?4,?5,?6)", -1,
                           &insert, nullptr);
        // Starts at 1, skipping the first row; cells 1 and 2 are stored as text, cells 3 to 6 as
        // numbers, and cell 0 is not stored because SQLite assigns the INTEGER PRIMARY KEY.
        for (std::size_t i = 1; i < rows.size(); ++i) {
            const QStringList& cells = rows[i].cells;
            if (cells.size() < 7)
                fail("a short row");
            for (int c = 1; c <= 2; ++c) {
                const QByteArray text = cells[c].toUtf8();
                // SQLITE_TRANSIENT makes SQLite copy the text, which is needed because `text` is
                // destroyed at the end of each pass.
                sqlite3_bind_text(insert, c, text.constData(), int(text.size()), SQLITE_TRANSIENT);
            }
            for (int c = 3; c <= 6; ++c)
                sqlite3_bind_double(insert, c, cells[c].toDouble());
            if (sqlite3_step(insert) != SQLITE_DONE)
                fail("sqlite insert");
            // Resetting lets the one prepared statement run again for the next row.
            sqlite3_reset(insert);
        }
        sqlite3_finalize(insert);
        exec("COMMIT");
        // Every row after the first was inserted, otherwise the run would have stopped at fail.
        stored = rows.size() - 1;
        sqlite3_close(sql);

        state.PauseTiming();
        into.reset();
        state.ResumeTiming();
    }
    state.counters["foods"] = static_cast<double>(stored);
}

void BM_ImportAppendEach(benchmark::State& state)
{
    const Table& t = table(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        state.PauseTiming();
        auto into = std::make_unique<QTemporaryDir>();
        state.ResumeTiming();

        const store::FoodCsvImport import = store::readFoodCsv(readTable(t));
        store::FoodDatabase db;
        if (!db.open(QDir(into->path()).filePath("reze.dat")).ok())
            fail("cannot open reze.dat");
        // Each appendFood is a separate call, so this measures the per-call cost rather than a
        // single bulk write.
        for (const store::FoodRecord& food : import.foods()) {
            if (!db.appendFood(food).ok())
                fail("cannot append a food");
        }

        state.PauseTiming();
        into.reset();
        state.ResumeTiming();
    }
    // The counter is the requested row count, not a count read back from the database.
    state.counters["foods"] = static_cast<double>(state.range(0));
}

void BM_Read(benchmark::State& state)
{
    const Table& t = table(static_cast<int>(state.range(0)));
    // Parses the in-memory bytes, so no file read is timed; DoNotOptimize on the result keeps the
    // parse from being dropped.
    for (auto _ : state)
        benchmark::DoNotOptimize(store::readCsv(t.bytes).size());
}

void BM_Check(benchmark::State& state)
{
    const Table& t = table(static_cast<int>(state.range(0)));
    for (auto _ : state)
        benchmark::DoNotOptimize(store::readFoodCsv(t.bytes).rows.size());
}

} // namespace

// The imports use real time, because waiting on disk writes and syncs would not show up as CPU
// time.
BENCHMARK(BM_ImportBrevalon)->Name("CsvImport/brevalon")->Arg(kRows)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_ImportSqlite)->Name("CsvImport/sqlite")->Arg(kRows)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_ImportAppendEach)->Name("CsvImport/append_each")->Arg(1000)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_Read)->Name("CsvRead")->Arg(kRows)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Check)->Name("FoodCsvCheck")->Arg(kRows)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
