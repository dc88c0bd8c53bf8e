// A keystroke in the incremental search box of the main window, up to the
// food list painted again, with 100,000 and 1,000,000 foods in reze.dat.
// Offscreen.
//
// BackspaceWholeLayout: the same keystroke up to the list laid out to its
// last row, which the view does while idle after showing the first rows.
//
// Beside it, the same keystroke against the usual Qt way of filtering a long
// list (a QSortFilterProxyModel over every entry), as a peer.
//
// StartUp: the main window from nothing to its first paint and to the food
// list shown, with the heap the window and its foods hold (`heap_MB`) and the
// process's resident memory then (`resident_MB`) beside the file's size
// (`file_MB`).
#include "dietmod.h"
#include "reze.h"

#include "store/foodtexts.h"
#include "store/records.h"

#include "ui/clock.h"
#include "ui/scripteddialogs.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QListView>
#include <QScrollBar>
#include <QSortFilterProxyModel>
#include <QStringListModel>
#include <QTemporaryDir>
#include <QTest>
#include <benchmark/benchmark.h>

#include <array>
#include <chrono>
#include <malloc.h>
#include <map>
#include <memory>
#include <random>
#include <unistd.h>

namespace {

// Names such as "Beans, kidney, canned 417", spread over the alphabet like
// a real food list.
std::vector<store::FoodRecord> makeFoods(int foodCount)
{
    const std::array<const char*, 24> heads = {"Apples", "Bananas", "Beans",   "Beef",     "Bread",    "Butter",
                                               "Cereal", "Cheese",  "Chicken", "Cookies",  "Crackers", "Eggs",
                                               "Fish",   "Ham",     "Lamb",    "Milk",     "Nuts",     "Pasta",
                                               "Pork",   "Rice",    "Soup",    "Tomatoes", "Turkey",   "Yogurt"};
    const std::array<const char*, 12> kinds = {"raw",   "cooked", "canned",  "frozen", "dried", "boiled",
                                               "fried", "baked",  "roasted", "smoked", "fresh", "sweetened"};
    std::mt19937 random(20260306);
    std::vector<store::FoodRecord> foods;
    foods.reserve(foodCount);
    for (int i = 0; i < foodCount; ++i) {
        const QString name =
            QStringLiteral("%1, %2 %3")
                .arg(QLatin1String(heads[random() % heads.size()]), QLatin1String(kinds[random() % kinds.size()]))
                .arg(random() % 1000);
        foods.push_back(store::makeFoodRecord(name, u"5", u"20", u"3", u"120", u"1 serving"));
    }
    return foods;
}

void writeFoods(const QString& directory, int foodCount)
{
    QFile file(QDir(directory).filePath(QStringLiteral("reze.dat")));
    if (!file.open(QIODevice::WriteOnly))
        qFatal("cannot write the food database");
    for (const store::FoodRecord& food : makeFoods(foodCount)) {
        const auto bytes = store::toBytes(food);
        file.write(bytes.data(), qint64(bytes.size()));
    }
}

struct Fixture {
    QTemporaryDir dir;
    int foodCount;
    ui::ScriptedDialogs dialogs;
    ui::FixedClock clock{QDate(2026, 3, 6)};
    std::unique_ptr<dietmod> state;
    std::unique_ptr<Reze> window;
    QLineEdit* box = nullptr;
    QListView* list = nullptr;

    explicit Fixture(int count) : foodCount(count)
    {
        writeFoods(dir.path(), foodCount);
        state = std::make_unique<dietmod>(dir.path());
        window = std::make_unique<Reze>(*state, dialogs, clock);
        window->form_load();
        box = window->findChild<QLineEdit*>(QStringLiteral("searchtxt"));
        list = window->findChild<QListView*>(QStringLiteral("List1"));
        box->setFocus();
    }
};

// Made on first use, one size at a time, inside the application's lifetime
// (main() lets them go before the application ends).
std::map<int, std::unique_ptr<Fixture>> made;

Fixture& fixture(int foodCount)
{
    auto& slot = made[foodCount];
    if (!slot) {
        made.clear();
        made[foodCount] = std::make_unique<Fixture>(foodCount);
        return *made[foodCount];
    }
    return *slot;
}

// The keystroke, the list's deferred layout, then the list painted as the
// next frame would paint it.
void typeAndPaint(QWidget* box, QListView* list, Qt::Key key)
{
    QTest::keyClick(box, key);
    QCoreApplication::processEvents();
    list->viewport()->repaint();
}

// "c" narrows the whole list to the foods beginning with C; Backspace widens
// it to all of them again. Each iteration is one of the two keystrokes.
void BM_IncrementalKeystroke(benchmark::State& state)
{
    Fixture& f = fixture(int(state.range(0)));
    const int foodCount = f.foodCount;
    f.box->clear();
    typeAndPaint(f.box, f.list, Qt::Key_C);
    const int narrowed = f.list->model()->rowCount();
    typeAndPaint(f.box, f.list, Qt::Key_Backspace);
    if (narrowed == 0 || narrowed >= foodCount || f.list->model()->rowCount() != foodCount)
        state.SkipWithError("the keystroke did not change the list");
    bool typed = false;
    for (auto _ : state) {
        typeAndPaint(f.box, f.list, typed ? Qt::Key_Backspace : Qt::Key_C);
        typed = !typed;
    }
    state.counters["listed after c"] = narrowed;
    f.box->clear();
}
BENCHMARK(BM_IncrementalKeystroke)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);

// The two keystrokes of the one above apart: "c" alone (narrowing to a
// fifth of the foods) and Backspace alone (widening to all of them).
void BM_KeystrokeOneWay(benchmark::State& state, bool narrowing)
{
    Fixture& f = fixture(int(state.range(0)));
    f.box->clear();
    for (auto _ : state) {
        state.PauseTiming();
        if (!narrowing)
            typeAndPaint(f.box, f.list, Qt::Key_C);
        state.ResumeTiming();
        typeAndPaint(f.box, f.list, narrowing ? Qt::Key_C : Qt::Key_Backspace);
        state.PauseTiming();
        if (narrowing)
            typeAndPaint(f.box, f.list, Qt::Key_Backspace);
        state.ResumeTiming();
    }
    f.box->clear();
}
BENCHMARK_CAPTURE(BM_KeystrokeOneWay, c, true)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_KeystrokeOneWay, backspace, false)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);

// Backspace to all the foods, up to the list laid out to its last row (the
// view lays out the rows past the first batch while idle; their layout is
// done when the scroll bar reaches the whole list).
void BM_BackspaceWholeLayout(benchmark::State& state)
{
    Fixture& f = fixture(int(state.range(0)));
    f.box->clear();
    QScrollBar* bar = f.list->verticalScrollBar();
    for (auto _ : state) {
        state.PauseTiming();
        typeAndPaint(f.box, f.list, Qt::Key_C);
        while (bar->maximum() >= f.foodCount / 2)
            QCoreApplication::processEvents(); // the narrowed list laid out
        state.ResumeTiming();
        typeAndPaint(f.box, f.list, Qt::Key_Backspace);
        while (bar->maximum() < f.foodCount / 2)
            QCoreApplication::processEvents();
    }
    f.box->clear();
}
BENCHMARK(BM_BackspaceWholeLayout)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);

// The fourth letter of "chic": from a few thousand foods to a few hundred.
void BM_IncrementalKeystrokeNarrow(benchmark::State& state)
{
    Fixture& f = fixture(int(state.range(0)));
    f.box->setText(QStringLiteral("chi"));
    bool typed = false;
    for (auto _ : state) {
        typeAndPaint(f.box, f.list, typed ? Qt::Key_Backspace : Qt::Key_C);
        typed = !typed;
    }
    f.box->clear();
}
BENCHMARK(BM_IncrementalKeystrokeNarrow)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);

// Peer: every entry in a QStringListModel behind a sorting, filtering proxy.
void BM_PeerProxyFilterKeystroke(benchmark::State& state)
{
    Fixture& f = fixture(int(state.range(0)));
    const int foodCount = f.foodCount;
    QStringList entries;
    entries.reserve(foodCount);
    for (int record = 1; record <= f.state->foods.foodcount(); ++record)
        entries << f.state->foods.entryText(record);
    QStringListModel source(entries);
    QSortFilterProxyModel proxy;
    proxy.setSourceModel(&source);
    proxy.setSortCaseSensitivity(Qt::CaseInsensitive);
    proxy.setFilterCaseSensitivity(Qt::CaseInsensitive);
    proxy.sort(0);
    QListView view;
    view.setUniformItemSizes(true);
    view.setModel(&proxy);
    view.resize(f.list->size());
    view.show();
    QLineEdit box;
    QObject::connect(&box, &QLineEdit::textChanged, &proxy, [&](const QString& text) {
        proxy.setFilterRegularExpression(QRegularExpression(
            QLatin1Char('^') + QRegularExpression::escape(text.trimmed()), QRegularExpression::CaseInsensitiveOption));
    });
    box.show();
    bool typed = false;
    for (auto _ : state) {
        typeAndPaint(&box, &view, typed ? Qt::Key_Backspace : Qt::Key_C);
        typed = !typed;
    }
}
BENCHMARK(BM_PeerProxyFilterKeystroke)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);

double residentMB()
{
    long pages = 0, resident = 0;
    if (FILE* statm = std::fopen("/proc/self/statm", "r")) {
        if (std::fscanf(statm, "%ld %ld", &pages, &resident) != 2)
            resident = 0;
        std::fclose(statm);
    }
    return double(resident) * double(sysconf(_SC_PAGESIZE)) / 1e6;
}

// Heap in use, including the blocks malloc hands out as their own mappings.
double heapMB()
{
    const struct mallinfo2 info = mallinfo2();
    return double(info.uordblks + info.hblkhd) / 1e6;
}

// Notes the moment of the first paint of a widget.
class FirstPaint final : public QObject {
public:
    std::chrono::steady_clock::time_point at{};
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Paint && at == std::chrono::steady_clock::time_point{})
            at = std::chrono::steady_clock::now();
        return QObject::eventFilter(watched, event);
    }
};

// The start of the program in a data directory holding `foodCount` foods:
// the shared state and the main window made, form_load, the list painted.
void BM_StartUp(benchmark::State& state)
{
    made.clear(); // the other benchmarks' windows and foods
    QTemporaryDir dir;
    writeFoods(dir.path(), int(state.range(0)));
    ui::ScriptedDialogs dialogs;
    ui::FixedClock clock{QDate(2026, 3, 6)};
    double firstPaint = 0, listShown = 0, grown = 0, resident = 0;
    int iterations = 0;
    for (auto _ : state) {
        const double before = heapMB();
        const auto start = std::chrono::steady_clock::now();
        auto shared = std::make_unique<dietmod>(dir.path());
        auto window = std::make_unique<Reze>(*shared, dialogs, clock);
        FirstPaint painted;
        window->installEventFilter(&painted);
        window->form_load();
        QCoreApplication::processEvents();
        window->findChild<QListView*>(QStringLiteral("List1"))->viewport()->repaint();
        const auto shown = std::chrono::steady_clock::now();
        firstPaint += std::chrono::duration<double, std::milli>(painted.at - start).count();
        listShown += std::chrono::duration<double, std::milli>(shown - start).count();
        grown = std::max(grown, heapMB() - before);
        resident = residentMB();
        ++iterations;
        state.PauseTiming();
        window.reset();
        shared.reset();
        state.ResumeTiming();
    }
    state.counters["first_paint_ms"] = firstPaint / iterations;
    state.counters["list_shown_ms"] = listShown / iterations;
    state.counters["heap_MB"] = grown;
    state.counters["resident_MB"] = resident;
    state.counters["file_MB"] = double(state.range(0)) * double(store::kFoodRecordSize) / 1e6;
}
BENCHMARK(BM_StartUp)->Arg(1000000)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    made.clear();
    benchmark::Shutdown();
    return 0;
}
