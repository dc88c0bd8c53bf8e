// The CSV commands of brevalon-data: export-foods, export-meals and
// import-csv. Each writes its messages to stderr and returns the exit status.
#pragma once

#include <QDir>
#include <QStringList>

namespace csvcommands {

int exportFoods(const QDir& dir, const QStringList& args);
int exportMeals(const QDir& dir, const QStringList& args);
int importCsv(const QDir& dir, const QStringList& args);

} // namespace csvcommands
