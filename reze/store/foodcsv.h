#pragma once
// The food database as CSV, and a food table from CSV.
//
// Export: the header "record,name,serving,fat,carb,prot,cal" and one row per
// food in record order: the record number (from 1), name and serving as
// stored without trailing spaces, the four nutrients as plain decimals of
// the values their texts hold.
//
// Import: the first row names the columns; name, serving, fat, carb, prot
// and cal must be there, in any order and any case, and others are ignored,
// so an export imports as it is. Each later row is one food:
//
//   name, serving  must not be empty; stored cut to their fields (65, 35)
//   fat .. cal     empty (stored empty, read as 0) or a decimal number
//                  ("12", "12.5", ".5"), below 100000; stored as typed when
//                  it fits the 5 characters of its field, else as the
//                  5-character text nearest its value ("0.0123" as ".0123")
//
// A row with no text in any cell is skipped. Nothing is stored while any row
// has a problem.

#include "store/csv.h"
#include "store/records.h"

#include <QString>
#include <QStringList>
#include <string_view>
#include <vector>

namespace store {

class FoodDatabase;

QString foodsCsv(const FoodDatabase& foods);

// The columns an import needs, in the order a food record holds them.
QStringList foodCsvColumns();

struct FoodCsvRow {
    int line = 0;    // where the row starts in the file, from 1
    FoodRecord food; // as it would be stored
    QStringList problems;
};

struct FoodCsvImport {
    // What keeps the whole file from being read as a food table (no header,
    // a column missing), with its line; empty when the rows were read.
    QString fileProblem;
    std::vector<FoodCsvRow> rows;

    bool ok() const { return fileProblem.isEmpty() && badRows() == 0; }
    int badRows() const;
    // The foods to store, in file order.
    std::vector<FoodRecord> foods() const;
    // "line 4: fat \"3g\" is not a number ..." for the file problem or each
    // bad row, the first `limit` of them.
    QStringList problemLines(int limit) const;
};

FoodCsvImport readFoodCsv(std::string_view utf8);

} // namespace store
