// A keystroke in the incremental search box of the main window, up to the
// food list painted again, with 100,000 foods in reze.dat. Offscreen.
//
// Beside it, the same keystroke against the usual Qt way of filtering a long
// list (a QSortFilterProxyModel over every entry), as a peer.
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
#include <QSortFilterProxyModel>
#include <QStringListModel>
#include <QTemporaryDir>
#include <QTest>
#include <benchmark/benchmark.h>

#include <array>
#include <memory>
#include <random>

namespace {

constexpr int foodCount = 100000;

// Names such as "Beans, kidney, canned 417", spread over the alphabet like
// a real food list.
std::vector<store::FoodRecord> makeFoods()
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

struct Fixture {
    QTemporaryDir dir;
    ui::ScriptedDialogs dialogs;
    ui::FixedClock clock{QDate(2026, 3, 6)};
    std::unique_ptr<dietmod> state;
    std::unique_ptr<Reze> window;
    QLineEdit* box = nullptr;
    QListView* list = nullptr;

    Fixture()
    {
        QFile file(QDir(dir.path()).filePath(QStringLiteral("reze.dat")));
        if (!file.open(QIODevice::WriteOnly))
            qFatal("cannot write the food database");
        for (const store::FoodRecord& food : makeFoods()) {
            const auto bytes = store::toBytes(food);
            file.write(bytes.data(), qint64(bytes.size()));
        }
        file.close();
        state = std::make_unique<dietmod>(dir.path());
        window = std::make_unique<Reze>(*state, dialogs, clock);
        window->form_load();
        box = window->findChild<QLineEdit*>(QStringLiteral("searchtxt"));
        list = window->findChild<QListView*>(QStringLiteral("List1"));
        box->setFocus();
    }
};

// Made once by main(), inside the application's lifetime.
Fixture* shared = nullptr;

Fixture& fixture() { return *shared; }

// The keystroke, the list's deferred layout, then the list painted as the
// next frame would paint it.
void typeAndPaint(QWidget* box, QListView* list, Qt::Key key)
{
    QTest::keyClick(box, key);
    QCoreApplication::processEvents();
    list->viewport()->repaint();
}

// "c" narrows the whole list to the foods beginning with C; Backspace widens
// it to all 100,000 again. Each iteration is one of the two keystrokes.
void BM_IncrementalKeystroke(benchmark::State& state)
{
    Fixture& f = fixture();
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
BENCHMARK(BM_IncrementalKeystroke)->Unit(benchmark::kMillisecond);

// The fourth letter of "chic": from a few thousand foods to a few hundred.
void BM_IncrementalKeystrokeNarrow(benchmark::State& state)
{
    Fixture& f = fixture();
    f.box->setText(QStringLiteral("chi"));
    bool typed = false;
    for (auto _ : state) {
        typeAndPaint(f.box, f.list, typed ? Qt::Key_Backspace : Qt::Key_C);
        typed = !typed;
    }
    f.box->clear();
}
BENCHMARK(BM_IncrementalKeystrokeNarrow)->Unit(benchmark::kMillisecond);

// Peer: every entry in a QStringListModel behind a sorting, filtering proxy.
void BM_PeerProxyFilterKeystroke(benchmark::State& state)
{
    Fixture& f = fixture();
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
BENCHMARK(BM_PeerProxyFilterKeystroke)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    Fixture f;
    shared = &f;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
