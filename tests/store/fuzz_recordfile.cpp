// Record files from outside: any bytes as reze.dat and as a meal file, read,
// listed, searched, and changed.

#include "store/fooddatabase.h"
#include "store/foodtexts.h"
#include "store/mealdisplay.h"
#include "store/mealstore.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <cstdint>
#include <cstdlib>

namespace {

void writeFile(const QString& path, const std::uint8_t* data, std::size_t size)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        std::abort();
    file.write(reinterpret_cast<const char*>(data), static_cast<qint64>(size));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    // The folder is static, so it lasts across fuzz runs. Each run rewrites both files it uses.
    static QTemporaryDir dir;
    const QString foods = QDir(dir.path()).filePath(QStringLiteral("reze.dat"));
    writeFile(foods, data, size);

    store::FoodDatabase db;
    if (!db.open(foods).ok())
        std::abort();
    // Only whole 120-byte records count, so a trailing part of a record must be ignored.
    if (db.foodcount() != static_cast<int>(size / 120))
        std::abort();
    // The first bytes double as the search terms.
    const QString term = QString::fromLatin1(reinterpret_cast<const char*>(data),
                                             static_cast<qsizetype>(std::min<std::size_t>(size, 3)));
    const std::vector<int> all = db.makelist({}, {});
    if (all.size() != static_cast<std::size_t>(db.foodcount()))
        std::abort();
    // The same leading bytes are used as a prefix here and as a substring in the next loop.
    for (int record : db.makelist(store::searchTerm(term), {}))
        (void)db.entryText(record);
    for (int record : db.makelist({}, store::searchTerm(term)))
        (void)store::foodAnalysisText(db.readFood(record));
    if (db.foodcount() > 0) {
        const int count = db.foodcount();
        // The first byte picks the record to delete. A count above zero means at least 120 bytes,
        // so data[0] exists.
        if (!db.deleteFood(1 + static_cast<int>(data[0]) % count).ok() || db.foodcount() != count - 1)
            std::abort();
    }

    store::MealStore meals(dir.path());
    const store::MealId dinner{QDate(2026, 3, 6), 4};
    // The same bytes are written again, this time as a meal file.
    writeFile(meals.mealPath(dinner), data, size);
    store::Meal meal;
    (void)meals.load(dinner, meal);
    const store::MealDisplay shown = store::mealDisplay(meal);
    // Whatever the bytes hold, the display must yield at least one entry, even when the meal loads
    // empty or not at all.
    if (shown.entries.isEmpty())
        std::abort();
    // An entry is removed only when more than one record was loaded.
    if (meal.records.size() > 1)
        (void)meals.remove(dinner, 0);
    return 0;
}
