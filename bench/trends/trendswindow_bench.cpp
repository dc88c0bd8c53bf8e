// Opening the trends window on 365 days, up to its chart painted, with a
// year of meals (three entries in every slot of every day). Offscreen.
#include "dietmod.h"
#include "trendswindow.h"

#include "store/mealslots.h"

#include "ui/scripteddialogs.h"

#include <QApplication>
#include <QChartView>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <memory>

namespace {

const QDate kLastDay(2026, 12, 31);

QByteArray mealRecord(const QString& slot)
{
    return slot.toLatin1().leftJustified(10, ' ') + QByteArray("12/31/26  ") +
           QByteArray("Some food").leftJustified(65, ' ') + QByteArray("12.2 30   25.5 350   1 ") +
           QByteArray(100, '\0');
}

void OpenForAYear(benchmark::State& state)
{
    QTemporaryDir dir;
    for (int i = 0; i < 365; ++i) {
        for (int slot = 0; slot < store::kSlotCount; ++slot) {
            QFile out(QDir(dir.path()).filePath(store::mealFileName(kLastDay.addDays(-i), slot)));
            if (!out.open(QIODevice::WriteOnly))
                qFatal("cannot write a meal file");
            const QByteArray record = mealRecord(store::slotName(slot));
            out.write(record + record + record);
        }
    }
    dietmod dm(dir.path());
    ui::ScriptedDialogs dialogs;
    QWidget mainWindow;
    mainWindow.show();
    std::unique_ptr<TrendsWindow> window;
    for (auto _ : state) {
        // The window of the round before goes away untimed.
        state.PauseTiming();
        window.reset();
        state.ResumeTiming();
        window = std::make_unique<TrendsWindow>(dm, dialogs, kLastDay, std::function<void(QDate)>(), &mainWindow);
        window->form_load(365);
        // Painted: what the screen would show.
        const QPixmap shown = window->findChild<QChartView*>(QStringLiteral("chartview"))->grab();
        benchmark::DoNotOptimize(shown.cacheKey());
    }
}

} // namespace

BENCHMARK(OpenForAYear)->Name("TrendsWindow/open365")->Unit(benchmark::kMillisecond);
