// The import window and the substring search, measured offscreen:
//
// - Load/shipped: opening the import window up to the whole list painted,
//   with the shipped reference file (8,463 foods); target under 100 ms.
// - Keystroke/100000: one keystroke in the incremental box with 100,000
//   reference foods, up to the list painted again; target under 16 ms.
// - Substring/...: the substring rebuild (record numbers in list order) of
//   the reference list and of the food database, beside SQLite answering the
//   same question on the same data with LIKE and with an FTS5 trigram index,
//   at 100,000 and 1,000,000 foods; "cheese" is a broad term, "cheddar" a
//   selective one, "cheese cheddar" two words in any order (FTS5 given both
//   words; LIKE, which has no such form, left out).
//
// Counters: `foods` listed; `mem_ratio`, the heap our list holds divided by
// the file's size.
#include "dietfix.h"
#include "dietmod.h"

#include "store/fooddatabase.h"
#include "store/foodtexts.h"
#include "store/referencefoods.h"

#include "ui/clock.h"
#include "ui/scripteddialogs.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QListView>
#include <QTemporaryDir>
#include <QTest>
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <cstdio>
#include <cstdlib>
#include <malloc.h>
#include <map>
#include <memory>

namespace {

// Ends the whole process on any setup failure, so no benchmark runs on missing or half-written
// data.
[[noreturn]] void fail(const char* what)
{
    std::fprintf(stderr, "import_bench: %s\n", what);
    std::exit(1);
}

QByteArray shippedFoods()
{
    // Read once per process and reused by every later call. Emptiness marks "not read yet", so an
    // empty file would be read again on each call.
    static QByteArray bytes;
    if (bytes.isEmpty()) {
        // The path comes from the SHIPPED_REFERENCE macro, not from the run's arguments.
        QFile file(QStringLiteral(SHIPPED_REFERENCE));
        if (!file.open(QIODevice::ReadOnly))
            fail("cannot read the shipped bvuninst.dlm");
        bytes = file.readAll();
    }
    return bytes;
}

// The shipped foods, repeated with a copy number in the name up to `count`.
QByteArray foodFile(int count)
{
    const QByteArray reference = shippedFoods();
    // The file is taken as fixed 120-byte records; integer division drops any trailing partial
    // record.
    const int referenceCount = static_cast<int>(reference.size() / 120);
    QByteArray bytes;
    // Reserves the exact final size, so the appends below never reallocate.
    bytes.reserve(qsizetype(count) * 120);
    for (int i = 0; i < count; ++i) {
        // Cycles through the shipped records. With 8,463 of them, i = 20,000 takes record 20,000 %
        // 8,463 = 3,074, in copy 20,000 / 8,463 = 2.
        QByteArray record = reference.mid(qsizetype(i % referenceCount) * 120, 120);
        // Copy 0 keeps the shipped names unchanged, so a count up to the shipped size yields the
        // shipped records as they are.
        if (const int copy = i / referenceCount; copy > 0) {
            // The name field is the first 65 bytes. Trimming drops its padding before the suffix
            // is added, giving e.g. "Cheese, cheddar (2)".
            QByteArray name = record.left(65).trimmed() + " (" + QByteArray::number(copy) + ")";
            // Truncated or space-padded back to exactly 65 bytes, so each record stays 120 bytes
            // and the later fields keep their offsets.
            record.replace(0, 65, name.left(65).leftJustified(65, ' '));
        }
        bytes += record;
    }
    return bytes;
}

void writeFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    // A short write counts as a failure, like a failed open.
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        fail("cannot write a data file");
}

std::size_t heapInUse()
{
    // glibc's uordblks counts bytes in use in the arena and hblkhd the bytes in separately mapped
    // blocks. Their sum covers large allocations too, and it is used as before/after differences.
    const struct mallinfo2 info = mallinfo2();
    return info.uordblks + info.hblkhd;
}

// ---- the window ----------------------------------------------------------

struct Window {
    // Declared before state, so its path exists when state is constructed from it.
    QTemporaryDir dir;
    ui::ScriptedDialogs dialogs;
    ui::FixedClock clock{QDate(2026, 3, 6)};
    dietmod state{dir.path()};
    // Replaced on each open(). The new window is built before the previous one is destroyed.
    std::unique_ptr<dietfix> window;

    explicit Window(const QByteArray& reference)
    {
        // Runs after every member, state included, is constructed, and before any open() builds
        // the window.
        writeFile(QDir(dir.path()).filePath(QStringLiteral("bvuninst.dlm")), reference);
    }
    void open()
    {
        window = std::make_unique<dietfix>(state, dialogs, clock, nullptr);
        window->form_load();
        // Lets queued work run. The synchronous repaint that follows keeps the painting inside the
        // timed span.
        QCoreApplication::processEvents();
        list()->viewport()->repaint();
    }
    // Looked up by object name on every call.
    QListView* list() const { return window->findChild<QListView*>(QStringLiteral("List1")); }
    QLineEdit* box() const { return window->findChild<QLineEdit*>(QStringLiteral("Text2")); }
};

void BM_LoadShipped(benchmark::State& state)
{
    // Every iteration builds a fresh window on the same data directory and files.
    Window w(shippedFoods());
    for (auto _ : state)
        w.open();
    // Read from the last window built.
    state.counters["foods"] = w.list()->model()->rowCount();
    // Any dialog the scripted dialogs recorded during the loads marks the benchmark as failed.
    if (!w.dialogs.shown().empty())
        state.SkipWithError("the window said something");
}

// "c" narrows the list to the foods beginning with C; Backspace widens it to
// all 100,000 again. Each iteration is one of the two keystrokes.
void BM_Keystroke(benchmark::State& state)
{
    // 100,000 foods means the 8,463 shipped records plus renamed copies numbered (1) through (11).
    Window w(foodFile(100000));
    w.open();
    QLineEdit* box = w.box();
    QListView* list = w.list();
    box->setFocus();
    bool typed = false;
    int narrowed = 0;
    for (auto _ : state) {
        // The first, third, … iterations type "c"; the others press Backspace.
        QTest::keyClick(box, typed ? Qt::Key_Backspace : Qt::Key_C);
        QCoreApplication::processEvents();
        list->viewport()->repaint();
        // Only the narrowed count is kept; after Backspace the list holds all 100,000 again.
        if (!typed)
            narrowed = list->model()->rowCount();
        typed = !typed;
    }
    state.counters["listed after c"] = narrowed;
}

// ---- the substring search -------------------------------------------------

struct Data {
    // Declared first, so it is destroyed last, after the destructor has closed the SQLite file
    // inside it.
    QTemporaryDir dir;
    std::size_t fileSize = 0;
    // Heap growth measured around each load, for the mem_ratio counters.
    std::size_t referenceHeap = 0;
    std::size_t databaseHeap = 0;
    store::ReferenceFoods reference;
    store::FoodDatabase db;
    sqlite3* sql = nullptr;

    // sqlite3_close accepts a null handle, so a Data whose SQLite load never ran still destructs.
    ~Data() { sqlite3_close(sql); }
};

void loadSqlite(Data& data, const QByteArray& bytes)
{
    // Converted to the local 8-bit file name encoding that sqlite3_open expects.
    const QByteArray path = QFile::encodeName(QDir(data.dir.path()).filePath(QStringLiteral("foods.sqlite")));
    if (sqlite3_open(path.constData(), &data.sql) != SQLITE_OK)
        fail("sqlite3_open");
    const auto exec = [&](const char* sql) {
        if (sqlite3_exec(data.sql, sql, nullptr, nullptr, nullptr) != SQLITE_OK)
            fail(sqlite3_errmsg(data.sql));
    };
    exec("PRAGMA journal_mode=OFF; PRAGMA synchronous=OFF;"
         "CREATE TABLE foods(id INTEGER PRIMARY KEY, name TEXT COLLATE NOCASE, serving TEXT);"
         "CREATE VIRTUAL TABLE names USING fts5(name, tokenize='trigram');"
         "BEGIN");
    sqlite3_stmt* food = nullptr;
    sqlite3_stmt* name = nullptr;
    sqlite3_prepare_v2(data.sql, "INSERT INTO foods VALUES(?1,?2,?3)", -1, &food, nullptr);
    sqlite3_prepare_v2(data.sql, "INSERT INTO names(rowid, name) VALUES(?1,?2)", -1, &name, nullptr);
    const int count = static_cast<int>(bytes.size() / 120);
    for (int i = 0; i < count; ++i) {
        const char* r = bytes.constData() + qsizetype(i) * 120;
        // Both inserts share parameter 1, the id i + 1, which numbers records from 1. They also
        // share parameter 2, the raw 65-byte name with its padding. SQLITE_STATIC is used because
        // bytes outlives each step.
        for (sqlite3_stmt* insert : {food, name}) {
            sqlite3_bind_int(insert, 1, i + 1);
            sqlite3_bind_text(insert, 2, r, 65, SQLITE_STATIC);
        }
        // Bytes 85 to 119 of the record go into the serving column.
        sqlite3_bind_text(food, 3, r + 85, 35, SQLITE_STATIC);
        if (sqlite3_step(food) != SQLITE_DONE || sqlite3_step(name) != SQLITE_DONE)
            fail("sqlite insert");
        // Reset so each statement can be stepped again; the next loop overwrites every binding.
        sqlite3_reset(food);
        sqlite3_reset(name);
    }
    sqlite3_finalize(food);
    sqlite3_finalize(name);
    // The index is built after the bulk insert. ANALYZE gives the planner statistics for both
    // queries.
    exec("COMMIT; CREATE INDEX foods_name ON foods(name COLLATE NOCASE); ANALYZE;");
}

Data& data(int count)
{
    static std::map<int, std::unique_ptr<Data>> cache;
    // Indexing the map inserts an empty slot for a new count. That is why the loop below skips
    // size == count.
    auto& slot = cache[count];
    if (!slot) {
        // Resetting the other entries removes nothing from the map, so slot stays valid.
        for (auto& [size, other] : cache) {
            if (size != count)
                other.reset(); // one size at a time keeps the run's memory small
        }
        slot = std::make_unique<Data>();
        const QByteArray bytes = foodFile(count);
        const QString referencePath = QDir(slot->dir.path()).filePath(QStringLiteral("bvuninst.dlm"));
        const QString databasePath = QDir(slot->dir.path()).filePath(QStringLiteral("reze.dat"));
        writeFile(referencePath, bytes);
        // The same bytes are written to both files, so every engine searches identical records.
        writeFile(databasePath, bytes);
        slot->fileSize = static_cast<std::size_t>(bytes.size());
        std::size_t before = heapInUse();
        if (!slot->reference.load(referencePath).ok())
            fail("cannot load bvuninst.dlm");
        slot->referenceHeap = heapInUse() - before;
        before = heapInUse();
        if (!slot->db.open(databasePath).ok())
            fail("cannot open reze.dat");
        slot->databaseHeap = heapInUse() - before;
        // Runs after both heap measurements, so SQLite's memory enters neither mem_ratio.
        loadSqlite(*slot, bytes);
    }
    return *slot;
}

enum class Engine { Reference, Database, Like, Trigram };

void BM_Substring(benchmark::State& state, Engine engine, const char* term)
{
    Data& d = data(static_cast<int>(state.range(0)));
    const QString searched = store::searchTerm(QString::fromLatin1(term));
    sqlite3_stmt* statement = nullptr;
    if (engine == Engine::Like || engine == Engine::Trigram) {
        // A leading % keeps SQLite from narrowing rows through the name index. Both queries sort
        // with NOCASE to return ids in list order.
        const char* query = engine == Engine::Like
                                ? "SELECT id FROM foods WHERE name LIKE ?1 ORDER BY name COLLATE NOCASE"
                                : "SELECT f.id FROM foods f JOIN (SELECT rowid AS r FROM names WHERE names MATCH ?1) m"
                                  " ON f.id = m.r ORDER BY f.name COLLATE NOCASE";
        if (sqlite3_prepare_v2(d.sql, query, -1, &statement, nullptr) != SQLITE_OK)
            fail(sqlite3_errmsg(d.sql));
    }
    // For LIKE: "cheddar" becomes "%cheddar%".
    std::string pattern = "%" + std::string(term) + "%";
    if (engine == Engine::Trigram) {
        pattern.clear();
        // For FTS5, each word becomes a quoted phrase: "cheese cheddar" gives "cheese" "cheddar".
        // Both phrases must occur, in any order.
        for (const QString& word : QString::fromLatin1(term).split(' ', Qt::SkipEmptyParts))
            pattern += (pattern.empty() ? "\"" : " \"") + word.toStdString() + "\"";
    }
    std::size_t listed = 0;
    for (auto _ : state) {
        // Built anew in each iteration, so every engine pays for its own result vector.
        std::vector<int> records;
        if (engine == Engine::Reference) {
            records = d.reference.makelist({}, searched);
        } else if (engine == Engine::Database) {
            records = d.db.makelist({}, searched);
        } else {
            sqlite3_bind_text(statement, 1, pattern.c_str(), -1, SQLITE_STATIC);
            while (sqlite3_step(statement) == SQLITE_ROW)
                records.push_back(sqlite3_column_int(statement, 0));
            sqlite3_reset(statement);
        }
        listed = records.size();
        benchmark::DoNotOptimize(records.data());
    }
    // The store engines leave statement null, which sqlite3_finalize accepts.
    sqlite3_finalize(statement);
    state.counters["foods"] = static_cast<double>(listed);
    // The heap the loaded list holds over the file's size. At 100,000 foods the file is 12,000,000
    // bytes, so 6,000,000 bytes of heap gives 0.5.
    if (engine == Engine::Reference)
        state.counters["mem_ratio"] = static_cast<double>(d.referenceHeap) / static_cast<double>(d.fileSize);
    if (engine == Engine::Database)
        state.counters["mem_ratio"] = static_cast<double>(d.databaseHeap) / static_cast<double>(d.fileSize);
}

void registerAll()
{
    benchmark::RegisterBenchmark("Load/shipped", BM_LoadShipped)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("Keystroke/100000", BM_Keystroke)->Unit(benchmark::kMillisecond);
    const std::pair<const char*, Engine> engines[] = {{"reference", Engine::Reference},
                                                      {"fooddatabase", Engine::Database},
                                                      {"sqlite_like", Engine::Like},
                                                      {"sqlite_fts5_trigram", Engine::Trigram}};
    // Registered count by count, so by default every 100,000-food case runs before the first
    // 1,000,000 one, and data() builds each size only once.
    for (int count : {100000, 1000000}) {
        for (const char* term : {"cheddar", "cheese", "cheese cheddar"}) {
            for (const auto& [name, engine] : engines) {
                // LIKE has no form for two words in any order. That leaves 22 substring cases.
                if (engine == Engine::Like && std::string_view(term).find(' ') != std::string_view::npos)
                    continue;
                benchmark::RegisterBenchmark((std::string("Substring/") + term + "/" + name).c_str(), BM_Substring,
                                             engine, term)
                    ->Arg(count)
                    ->Unit(benchmark::kMillisecond);
            }
        }
    }
}

} // namespace

int main(int argc, char** argv)
{
    // Set before the QApplication exists, so the windows render offscreen unless the environment
    // chooses a platform.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // Made before any benchmark runs, since the windows need a running QApplication.
    QApplication app(argc, argv);
    registerAll();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
