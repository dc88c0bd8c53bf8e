/*
 * Three commands of the data tool. export-foods prints the food database as CSV. export-meals
 * prints the meals between two dates, printing nothing if any meal file can't be read. import-csv
 * checks every row, then appends the foods, or only counts them with --dry-run. Each returns 0 on
 * success or complain's code, with kBadInput for bad arguments or files and kFailed for unread
 * meals.
 */
#include "csvcommands.h"
#include "output.h"

#include "store/foodcsv.h"
#include "store/fooddatabase.h"
#include "store/mealcsv.h"
#include "store/mealslots.h"
#include "store/recordfile.h"

#include <QFileInfo>

#include <cstdio>

namespace csvcommands {
namespace {

using tooloutput::kBadInput;
using tooloutput::kFailed;
using tooloutput::write;
// Problem lines told on stderr before the rest are only counted.
constexpr int kToldProblems = 20;

using tooloutput::complain;

QString foodsPath(const QDir& dir) { return dir.filePath(QString::fromLatin1(store::FoodDatabase::kFileName)); }

} // namespace

int exportFoods(const QDir& dir, const QStringList& args)
{
    if (!args.isEmpty())
        return complain(kBadInput, QStringLiteral("usage: brevalon-data export-foods"));
    const QString path = foodsPath(dir);
    // Checked before opening, so a missing path or a folder is refused with this message.
    if (!QFileInfo(path).isFile())
        return complain(kBadInput, QStringLiteral("%1 is missing or not a file").arg(path));
    store::FoodDatabase foods;
    if (const store::Status opened = foods.open(path); !opened.ok())
        return complain(kBadInput, opened.message());
    write(store::foodsCsv(foods));
    return 0;
}

// Nothing is printed while a meal file of the range cannot be read: a table
// without its rows would pass for a whole one.
int exportMeals(const QDir& dir, const QStringList& args)
{
    if (args.size() != 2)
        return complain(kBadInput, QStringLiteral("usage: brevalon-data export-meals FROM TO"));
    std::optional<QDate> days[2];
    for (int i = 0; i < 2; ++i) {
        // Both dates must parse before anything is read; the first bad one is named.
        days[i] = store::dateFromDigits(args[i]);
        if (!days[i])
            return complain(kBadInput,
                            QStringLiteral("\"%1\" is not a date written MMDDYYYY that exists").arg(args[i]));
    }
    const store::MealsCsv meals = store::mealsCsv(dir.path(), *days[0], *days[1]);
    // With 2 unreadable files of 30, the message lists both reasons and the 28 readable ones are
    // not printed.
    if (!meals.unread.empty()) {
        QString message = QStringLiteral("nothing was exported: these meal files could not be read:");
        for (const store::UnreadMeal& meal : meals.unread)
            message += QStringLiteral("\n  ") + meal.reason;
        return complain(kFailed, message);
    }
    write(meals.text);
    return 0;
}

// Every row is checked before anything is written; the foods are then
// appended in one write.
int importCsv(const QDir& dir, const QStringList& args)
{
    const QString usage = QStringLiteral("usage: brevalon-data import-csv FILE [--dry-run]");
    QStringList files;
    bool dryRun = false;
    for (const QString& arg : args) {
        if (arg == QLatin1String("--dry-run"))
            dryRun = true;
        else if (arg.startsWith(QLatin1String("--")))
            return complain(kBadInput, usage);
        else
            files << arg;
    }
    if (files.size() != 1 || files[0].isEmpty())
        return complain(kBadInput, usage);

    // Relative names are taken under the data folder; QDir::filePath leaves an absolute path as it
    // is.
    const QString path = dir.filePath(files[0]);
    std::string bytes;
    if (const store::Status read = store::readWholeFile(path, bytes); !read.ok())
        return complain(kBadInput, read.message() + QStringLiteral("; nothing was imported"));
    const store::FoodCsvImport import = store::readFoodCsv(bytes);
    if (!import.ok()) {
        // A whole-file problem counts as one bad line; otherwise the bad rows are counted. With 25
        // bad rows, 20 lines are told, followed by "and 5 more lines with problems".
        const int bad = import.fileProblem.isEmpty() ? import.badRows() : 1;
        QString message = QStringLiteral("%1 cannot be imported; nothing was written:").arg(files[0]);
        for (const QString& line : import.problemLines(kToldProblems))
            message += QStringLiteral("\n  ") + line;
        if (bad > kToldProblems)
            message += QStringLiteral("\n  and %1 more lines with problems").arg(bad - kToldProblems);
        return complain(kBadInput, message);
    }

    const int count = static_cast<int>(import.rows.size());
    // A dry run stops after checking, before the food database is opened.
    if (dryRun) {
        write(QStringLiteral("%1 foods would be imported.\n").arg(count));
        return 0;
    }
    store::FoodDatabase foods;
    if (const store::Status opened = foods.open(foodsPath(dir)); !opened.ok())
        return complain(kBadInput, opened.message() + QStringLiteral("; nothing was imported"));
    // The checked foods go in one append call; if it fails, the message says nothing was imported.
    if (const store::Status appended = foods.appendFoods(import.foods()); !appended.ok())
        return complain(kBadInput, appended.message() + QStringLiteral("; nothing was imported"));
    write(QStringLiteral("%1 foods imported.\n").arg(count));
    return 0;
}

} // namespace csvcommands
