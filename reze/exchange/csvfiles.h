// The CSV files a person exports and imports: choosing them, writing them
// whole and reading them, each failure told in a message box.
#pragma once

#include "store/foodcsv.h"

#include <QString>
#include <optional>

struct dietmod;

namespace ui {
class Dialogs;
}

namespace exchange {

// Asks where to save a table, starting in the documents folder with
// `fileName`; empty when the user cancels.
QString chooseCsvToSave(ui::Dialogs& dialogs, const QString& title, const QString& fileName);

// Writes the text as UTF-8 beside the file and renames it over, so that a
// failure leaves no part of a table. A failure is told; true when written.
bool saveCsv(ui::Dialogs& dialogs, const QString& path, const QString& text);

// Export Foods: the whole food database, as it is on disk now, to a file the
// user chooses.
void exportFoods(dietmod& state, ui::Dialogs& dialogs);

struct FoodTable {
    QString path;
    store::FoodCsvImport import;
};

// Asks for a food table to import and reads it. Nothing when the user
// cancels or when the file cannot be read as a food table (told then).
std::optional<FoodTable> openFoodTable(ui::Dialogs& dialogs);

} // namespace exchange
