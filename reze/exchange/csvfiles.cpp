/*
 * Chooses, writes and reads the CSV files of Export Foods, Export Meals and Import Foods, and
 * tells each failure in a message box through ui::Dialogs. Export Foods builds its table from the
 * open food database and writes it through saveCsv. Import reads the chosen file whole and parses
 * it under a busy pointer. It returns the table unless the file as a whole cannot be read as a
 * food table; problems in single rows are left in the result for the caller to show.
 */
#include "csvfiles.h"

#include "dietmod.h"

#include "store/recordfile.h"

#include "ui/busypointer.h"
#include "ui/dialogs.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

namespace exchange {
namespace {

// Every dialog here uses this one filter, so saving and opening offer the same two choices: CSV
// files first, then any file.
const QString kFilter = QStringLiteral("CSV files (*.csv);;All files (*)");

} // namespace

QString chooseCsvToSave(ui::Dialogs& dialogs, const QString& title, const QString& fileName)
{
    // The suggested path joins the documents folder and the given name, so "foods.csv" is offered
    // inside the documents folder. An empty result from the dialog means the user cancelled.
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    return dialogs.chooseFile({.title = title,
                               .access = ui::FileAccess::Save,
                               .suggested = QDir(folder).filePath(fileName),
                               .filter = kFilter});
}

bool saveCsv(ui::Dialogs& dialogs, const QString& path, const QString& text)
{
    // The text is encoded once as UTF-8 and passed to replaceFile as raw bytes. The cast turns the
    // QByteArray's signed size into a size_t.
    const QByteArray bytes = text.toUtf8();
    const store::Status saved =
        store::replaceFile(path, std::string_view(bytes.constData(), std::size_t(bytes.size())));
    // The store's own message is extended to say that nothing was exported. The result is returned
    // in both cases so the caller stops before it reports success.
    if (!saved.ok()) {
        dialogs.message(
            {.text = saved.message() + QStringLiteral(".\r\n\r\nNothing was exported."), .icon = ui::Icon::Warning});
    }
    return saved.ok();
}

void exportFoods(dietmod& state, ui::Dialogs& dialogs)
{
    // This is checked before the file dialog, so a database that is not open never leads to a
    // question about a path.
    if (!state.foods.isOpen()) {
        dialogs.message({.text = QStringLiteral("The food database could not be opened, so there are no foods to "
                                                "export."),
                         .icon = ui::Icon::Warning});
        return;
    }
    const QString path = chooseCsvToSave(dialogs, QStringLiteral("Export Foods"), QStringLiteral("foods.csv"));
    if (path.isEmpty())
        return;
    // Another program may have changed the foods since they were shown.
    state.foods.refresh();
    if (!saveCsv(dialogs, path, store::foodsCsv(state.foods)))
        return;
    // The count is read after refresh, so it matches the records that foodsCsv has just written.
    dialogs.message({.text = QStringLiteral("%1 foods exported to %2.")
                                 .arg(state.foods.foodcount())
                                 .arg(QDir::toNativeSeparators(path))});
}

std::optional<FoodTable> openFoodTable(ui::Dialogs& dialogs)
{
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    const QString path = dialogs.chooseFile({.title = QStringLiteral("Import Foods from CSV"),
                                             .access = ui::FileAccess::Open,
                                             .suggested = folder,
                                             .filter = kFilter});
    if (path.isEmpty())
        return std::nullopt;
    // Only the file name, not the whole path, appears in the problem message below.
    const QString name = QFileInfo(path).fileName();
    std::string bytes;
    if (const store::Status read = store::readWholeFile(path, bytes); !read.ok()) {
        dialogs.message(
            {.text = read.message() + QStringLiteral(".\r\n\r\nNothing was imported."), .icon = ui::Icon::Warning});
        return std::nullopt;
    }
    // The path is kept with the parse so the preview can name the file it shows.
    FoodTable table{path, {}};
    {
        // The busy pointer lives in its own block, so it covers only the parse and ends before any
        // message box.
        const ui::BusyPointer busy;
        table.import = store::readFoodCsv(bytes);
    }
    // A non-empty fileProblem means the whole file is unusable. Rows with their own problems still
    // come back to the caller.
    if (!table.import.fileProblem.isEmpty()) {
        dialogs.message({.text = QStringLiteral("%1 is not a food table that can be imported:\r\n%2.\r\n\r\n"
                                                "Nothing was imported.")
                                     .arg(name, table.import.fileProblem),
                         .icon = ui::Icon::Warning});
        return std::nullopt;
    }
    return table;
}

} // namespace exchange
