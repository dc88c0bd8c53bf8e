// Rebuilding the food list (filter and list order, as makelist needs them)
// for 1,000 to 1,000,000 foods, with no term, a prefix term and a substring
// term; beside it SQLite answering the same question on the same data, with
// the best index it can use (name COLLATE NOCASE).
//
// Both sides give the record numbers of the listed foods in list order; the
// list's entry texts are made for the rows on screen only.
//
// Counters: `foods` listed; for ours `mem_ratio`, the heap the open database
// holds divided by the file's size; for SQLite `sqlite_mem_MB`, its heap.

#include "store/fooddatabase.h"
#include "store/foodtexts.h"
#include "store/referencebuilder.h"

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <cstdio>
#include <cstdlib>
#include <malloc.h>
#include <map>
#include <memory>

namespace {

constexpr const char* kPrefix = "che";      // 116 of the 8,463 USDA names
constexpr const char* kContains = "cheese"; // 340 of them

void fail(const char* what)
{
    std::fprintf(stderr, "makelist_bench: %s\n", what);
    std::exit(1);
}

// The USDA foods, repeated with a copy number in the name up to `count`.
QByteArray foodFile(int count, const QTemporaryDir& dir)
{
    // The reference is built once per process, in the first Data's directory; later calls reuse
    // the bytes in memory even after that directory has been removed.
    static QByteArray reference;
    if (reference.isEmpty()) {
        const QString path = QDir(dir.path()).filePath("bvuninst.dlm");
        if (!store::buildReferenceFile(QStringLiteral(USDA_DIR), path).ok())
            fail("cannot build the reference file");
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly))
            fail("cannot read the reference file");
        reference = file.readAll();
    }
    const int referenceCount = static_cast<int>(reference.size() / 120);
    QByteArray bytes;
    // Reserves count records of 120 bytes up front; at a million foods that is 120 MB, grown
    // without reallocating.
    bytes.reserve(qsizetype(count) * 120);
    for (int i = 0; i < count; ++i) {
        QByteArray record = reference.mid(qsizetype(i % referenceCount) * 120, 120);
        // Example: if the reference holds 8,463 records, row 999,999 takes record 999,999 − 118 ×
        // 8,463 = 1,365 as copy 118.
        if (const int copy = i / referenceCount; copy > 0) {
            QByteArray name = record.left(65).trimmed() + " (" + QByteArray::number(copy) + ")";
            name = name.left(65).leftJustified(65, ' ');
            record.replace(0, 65, name);
        }
        bytes += record;
    }
    return bytes;
}

// Everything one size needs: the directory holding reze.dat and foods.sqlite, the opened
// FoodDatabase, the SQLite connection closed by the destructor, and the two sizes behind
// mem_ratio.
struct Data {
    QTemporaryDir dir;
    std::size_t fileSize = 0;
    std::size_t heapBytes = 0;
    store::FoodDatabase db;
    sqlite3* sql = nullptr;

    ~Data() { sqlite3_close(sql); }
};

// Loads the same records into SQLite with id i+1 for record i, each column bound to a fixed-width
// slice of the 120-byte record.
void loadSqlite(Data& data, const QByteArray& bytes)
{
    const QByteArray path = QDir(data.dir.path()).filePath("foods.sqlite").toLocal8Bit();
    if (sqlite3_open(path.constData(), &data.sql) != SQLITE_OK)
        fail("sqlite3_open");
    // Journal and syncing are off because the load is setup and is not measured.
    sqlite3_exec(data.sql,
                 "PRAGMA journal_mode=OFF; PRAGMA synchronous=OFF;"
                 "CREATE TABLE foods(id INTEGER PRIMARY KEY, name TEXT COLLATE NOCASE, fat TEXT, carb TEXT,"
                 " prot TEXT, cal TEXT, serving TEXT);",
                 nullptr, nullptr, nullptr);
    sqlite3_exec(data.sql, "BEGIN", nullptr, nullptr, nullptr);
    sqlite3_stmt* insert = nullptr;
    sqlite3_prepare_v2(data.sql, "INSERT INTO foods VALUES(?,?,?,?,?,?,?)", -1, &insert, nullptr);
    const int count = static_cast<int>(bytes.size() / 120);
    for (int i = 0; i < count; ++i) {
        const char* r = bytes.constData() + qsizetype(i) * 120;
        sqlite3_bind_int(insert, 1, i + 1);
        // SQLITE_STATIC needs no copy because `bytes` outlives every step; the 65-byte name keeps
        // its trailing spaces, as does every other slice.
        sqlite3_bind_text(insert, 2, r, 65, SQLITE_STATIC);
        sqlite3_bind_text(insert, 3, r + 65, 5, SQLITE_STATIC);
        sqlite3_bind_text(insert, 4, r + 70, 5, SQLITE_STATIC);
        sqlite3_bind_text(insert, 5, r + 75, 5, SQLITE_STATIC);
        sqlite3_bind_text(insert, 6, r + 80, 5, SQLITE_STATIC);
        sqlite3_bind_text(insert, 7, r + 85, 35, SQLITE_STATIC);
        if (sqlite3_step(insert) != SQLITE_DONE)
            fail("sqlite insert");
        sqlite3_reset(insert);
    }
    sqlite3_finalize(insert);
    // The index is created after the bulk insert, and ANALYZE gives the query planner statistics
    // for choosing it.
    sqlite3_exec(data.sql, "COMMIT; CREATE INDEX foods_name ON foods(name COLLATE NOCASE); ANALYZE;", nullptr, nullptr,
                 nullptr);
}

// Heap in use, including the blocks malloc hands out as their own mappings.
std::size_t heapInUse()
{
    // With glibc, uordblks counts bytes in use from the arenas and hblkhd counts bytes in blocks
    // served as separate mappings.
    const struct mallinfo2 info = mallinfo2();
    return info.uordblks + info.hblkhd;
}

Data& data(int count)
{
    // At most one size is cached at any time.
    static std::map<int, std::unique_ptr<Data>> cache;
    auto& slot = cache[count];
    if (!slot) {
        cache.clear(); // one size at a time keeps the memory of the run small
        // clear() removed the entry that `slot` referred to, so the entry is looked up again
        // before it is filled.
        auto& fresh = cache[count];
        fresh = std::make_unique<Data>();
        const QByteArray bytes = foodFile(count, fresh->dir);
        const QString path = QDir(fresh->dir.path()).filePath("reze.dat");
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
            fail("cannot write reze.dat");
        file.close();
        fresh->fileSize = static_cast<std::size_t>(bytes.size());
        // Only the heap growth across open is charged to the database; 12 MB of growth for a 120
        // MB file gives a mem_ratio of 0.1.
        const std::size_t heapBefore = heapInUse();
        if (!fresh->db.open(path).ok())
            fail("cannot open reze.dat");
        fresh->heapBytes = heapInUse() - heapBefore;
        // SQLite is loaded after the measurement so that its memory does not count in heapBytes.
        loadSqlite(*fresh, bytes);
        return *fresh;
    }
    return *slot;
}

enum class Term { None, Prefix, Contains };

void Ours(benchmark::State& state, Term term)
{
    Data& d = data(static_cast<int>(state.range(0)));
    // At most one of incr and str is non-empty: a prefix goes in incr and a substring in str, both
    // passed through searchTerm; Term::None passes two empty strings.
    const QString incr = term == Term::Prefix ? store::searchTerm(QString::fromLatin1(kPrefix)) : QString();
    const QString str = term == Term::Contains ? store::searchTerm(QString::fromLatin1(kContains)) : QString();
    std::size_t listed = 0;
    for (auto _ : state) {
        // A fresh vector each round, so allocating the result is timed on both sides.
        std::vector<int> records = d.db.makelist(incr, str);
        listed = records.size();
        benchmark::DoNotOptimize(records.data());
    }
    state.counters["foods"] = static_cast<double>(listed);
    state.counters["mem_ratio"] = static_cast<double>(d.heapBytes) / static_cast<double>(d.fileSize);
    state.counters["file_MB"] = static_cast<double>(d.fileSize) / 1e6;
}

void Sqlite(benchmark::State& state, Term term)
{
    Data& d = data(static_cast<int>(state.range(0)));
    // Without a term the query has no WHERE; with a term, the same ORDER BY follows a LIKE on ?1.
    const char* query = term == Term::None ? "SELECT id FROM foods ORDER BY name COLLATE NOCASE"
                                           : "SELECT id FROM foods WHERE name LIKE ?1 ORDER BY name COLLATE NOCASE";
    // "che%" for a prefix, otherwise "%cheese%"; with Term::None the pattern is built but never
    // bound.
    const std::string pattern = term == Term::Prefix ? std::string(kPrefix) + "%" : "%" + std::string(kContains) + "%";
    sqlite3_stmt* statement = nullptr;
    if (sqlite3_prepare_v2(d.sql, query, -1, &statement, nullptr) != SQLITE_OK)
        fail(sqlite3_errmsg(d.sql));
    std::size_t listed = 0;
    for (auto _ : state) {
        std::vector<int> records;
        // The pattern string outlives the loop, so SQLITE_STATIC needs no copy.
        if (term != Term::None)
            sqlite3_bind_text(statement, 1, pattern.c_str(), -1, SQLITE_STATIC);
        while (sqlite3_step(statement) == SQLITE_ROW)
            records.push_back(sqlite3_column_int(statement, 0));
        // The reset after the last row lets the next round step the same prepared statement from
        // the start.
        sqlite3_reset(statement);
        listed = records.size();
        benchmark::DoNotOptimize(records.data());
    }
    sqlite3_finalize(statement);
    state.counters["foods"] = static_cast<double>(listed);
    // sqlite3_memory_used is SQLite's heap for the whole process, read after all rounds, not a
    // figure for one query.
    state.counters["sqlite_mem_MB"] = static_cast<double>(sqlite3_memory_used()) / 1e6;
}

void registerAll()
{
    const std::pair<const char*, Term> terms[] = {
        {"none", Term::None}, {"prefix", Term::Prefix}, {"substring", Term::Contains}};
    // All six benchmarks of a count are registered together and run in that order, so data()
    // builds each size once before it clears it for the next.
    for (int count : {1000, 10000, 100000, 1000000}) {
        for (const auto& [name, term] : terms) {
            // The name carries the side and the term, and Arg appends the count, as in
            // Makelist/ours/prefix/1000.
            benchmark::RegisterBenchmark((std::string("Makelist/ours/") + name).c_str(), Ours, term)
                ->Arg(count)
                ->Unit(benchmark::kMicrosecond);
            benchmark::RegisterBenchmark((std::string("Makelist/sqlite/") + name).c_str(), Sqlite, term)
                ->Arg(count)
                ->Unit(benchmark::kMicrosecond);
        }
    }
}

} // namespace

int main(int argc, char** argv)
{
    // registerAll must come before RunSpecifiedBenchmarks, which runs only benchmarks that are
    // already registered.
    registerAll();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
