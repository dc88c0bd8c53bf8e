#pragma once

#include "qstringprint.h"
// Helpers for tests that work on real files in a temporary directory.

#include "store/foodtexts.h"
#include "store/records.h"

#include <QByteArray>
#include <QFile>
#include <QString>
#include <QTemporaryDir>

#include <ostream>
#include <string>

namespace storetest {

inline QByteArray readBytes(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return file.readAll();
}

inline void writeBytes(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    if (file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        file.write(bytes);
}

inline store::FoodRecord food(const QString& name, const QString& fat = QStringLiteral("1"),
                              const QString& carb = QStringLiteral("2"), const QString& prot = QStringLiteral("3"),
                              const QString& cal = QStringLiteral("4"),
                              const QString& serving = QStringLiteral("1 serving"))
{
    return store::makeFoodRecord(name, fat, carb, prot, cal, serving);
}

inline QByteArray bytesOf(const store::FoodRecord& record)
{
    const auto bytes = store::toBytes(record);
    return QByteArray(bytes.data(), static_cast<qsizetype>(bytes.size()));
}

// One 208-byte meal record: the slot field as stored, the date field, a
// food name, the four nutrients per serving and the servings field.
inline QByteArray mealRecord(const char* slot, const char* fat, const char* carb, const char* prot, const char* cal,
                             const char* servings = " 1 ", const char* date = "12/06/26")
{
    QByteArray bytes = QByteArray(slot).leftJustified(10, ' ', true) + QByteArray(date).leftJustified(10, ' ', true) +
                       QByteArray("Some food").leftJustified(65, ' ');
    for (const char* nutrient : {fat, carb, prot, cal})
        bytes += QByteArray(nutrient).leftJustified(5, ' ', true);
    return bytes + QByteArray(servings).leftJustified(3, ' ', true) + QByteArray(100, '\0');
}

} // namespace storetest
