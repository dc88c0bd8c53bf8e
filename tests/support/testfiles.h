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

} // namespace storetest
