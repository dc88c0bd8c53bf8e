/*
 * Exports the food database as CSV and reads CSV back into food records, with the problems of each
 * row. readFoodCsv parses the text with readCsv and locates the needed columns by their header
 * names. Each non-blank row then becomes a FoodCsvRow through foodRow, which checks every cell and
 * builds the record with makeFoodRecord. FoodCsvImport counts the bad rows, lists the records and
 * formats the problems for the user.
 */
#include "store/foodcsv.h"

#include "store/fields.h"
#include "store/fooddatabase.h"
#include "store/foodtexts.h"
#include "store/numtext.h"
#include "store/referencebuilder.h"

#include <array>
#include <optional>

namespace store {
namespace {

// The order follows foodCsvColumns(), and Fat through Cal must stay adjacent for the loop in
// foodRow.
enum Column { Name, Serving, Fat, Carb, Prot, Cal, ColumnCount };

QString numberCell(std::span<const char> field) { return plainDecimalText(numval(fieldBytes(field))); }

bool holdsControlCharacter(const QString& text)
{
    for (QChar c : text) {
        if (c.unicode() < 0x20 || c.unicode() == 0x7F)
            return true;
    }
    return false;
}

// Where each needed column is in the header row; a problem when one is
// missing or named twice.
QString findColumns(const QStringList& header, std::array<qsizetype, ColumnCount>& at)
{
    const QStringList names = foodCsvColumns();
    at.fill(-1);
    for (qsizetype i = 0; i < header.size(); ++i) {
        // Header names match after trimming and lower-casing; other columns are ignored, so the
        // "record" column that foodsCsv writes reads back without harm.
        const qsizetype column = names.indexOf(header[i].trimmed().toLower());
        if (column < 0)
            continue;
        // Only a needed column named twice is refused.
        if (at[static_cast<std::size_t>(column)] >= 0)
            return QStringLiteral("the header names the column %1 twice").arg(names[column]);
        at[static_cast<std::size_t>(column)] = i;
    }
    QStringList missing;
    // All missing columns are reported together.
    for (int column = 0; column < ColumnCount; ++column) {
        if (at[static_cast<std::size_t>(column)] < 0)
            missing << names[column];
    }
    if (!missing.isEmpty())
        return QStringLiteral("the header has no column %1 (it needs name, serving, fat, carb, prot and cal)")
            .arg(missing.join(QStringLiteral(", ")));
    return {};
}

// A text the whole of which is a decimal number: digits with at most one
// point, at least one digit.
bool isDecimal(const QString& text)
{
    bool point = false;
    bool digit = false;
    for (QChar c : text) {
        // A second point falls through to the refusal: "1.2" passes, while "1.2.3", "." and "-1"
        // fail, and ".5" passes.
        if (c == QLatin1Char('.') && !point)
            point = true;
        else if (c >= QLatin1Char('0') && c <= QLatin1Char('9'))
            digit = true;
        else
            return false;
    }
    return digit;
}

// The text stored for a nutrient cell, or nothing with a problem.
std::optional<QString> nutrientText(const QString& column, const QString& cell, QStringList& problems)
{
    const QString text = cell.trimmed();
    // An empty nutrient cell is allowed and stored empty.
    if (text.isEmpty())
        return text;
    if (!isDecimal(text)) {
        problems << QStringLiteral("%1 \"%2\" is not a number (such as 12, 12.5 or .5)").arg(column, cell);
        return std::nullopt;
    }
    const double value = numval(QStringView(text));
    // Values from 100000 up are refused, so every accepted value has at most five digits before
    // the point.
    if (value >= 100000) {
        problems << QStringLiteral("%1 %2 is too large (at most 99999)").arg(column, text);
        return std::nullopt;
    }
    // Text that fits is stored exactly as typed; longer text, such as many decimals, is refitted
    // by fitNumberText to kNutrientWidth.
    if (static_cast<std::size_t>(text.size()) <= kNutrientWidth)
        return text;
    return QString::fromLatin1(fitNumberText(value, kNutrientWidth));
}

void checkText(const QString& column, const QString& cell, QStringList& problems)
{
    // A cell of only spaces counts as empty.
    if (cell.trimmed().isEmpty())
        problems << QStringLiteral("the %1 is empty").arg(column);
    else if (holdsControlCharacter(cell))
        problems << QStringLiteral("the %1 holds a line break or another control character").arg(column);
}

FoodCsvRow foodRow(const CsvRow& row, const std::array<qsizetype, ColumnCount>& at, qsizetype headerSize)
{
    FoodCsvRow food;
    food.line = row.line;
    if (!row.problem.isEmpty()) {
        food.problems << row.problem;
        return food;
    }
    // Extra cells are ignored, but fewer cells than the header has are refused; that keeps every
    // index in `at`, which is below headerSize, inside the row.
    if (row.cells.size() < headerSize) {
        food.problems << QStringLiteral("has %1 cells where the header has %2").arg(row.cells.size()).arg(headerSize);
        return food;
    }
    const auto cell = [&](Column column) -> const QString& { return row.cells[at[column]]; };
    checkText(QStringLiteral("name"), cell(Name), food.problems);
    checkText(QStringLiteral("serving"), cell(Serving), food.problems);
    const QStringList names = foodCsvColumns();
    std::array<QString, 4> nutrients;
    for (int column = Fat; column <= Cal; ++column) {
        // A refused nutrient stays empty, and the record is still built; the row's problems say
        // whether it is usable.
        if (auto text = nutrientText(names[column], cell(static_cast<Column>(column)), food.problems))
            nutrients[static_cast<std::size_t>(column - Fat)] = *text;
    }
    // makeFoodRecord takes the serving last, unlike the column order.
    food.food = makeFoodRecord(cell(Name), nutrients[0], nutrients[1], nutrients[2], nutrients[3], cell(Serving));
    return food;
}

bool isBlank(const CsvRow& row)
{
    // A row with a read problem is never blank, so it is always reported.
    if (!row.problem.isEmpty())
        return false;
    for (const QString& cell : row.cells) {
        if (!cell.isEmpty())
            return false;
    }
    return true;
}

} // namespace

QStringList foodCsvColumns()
{
    return {QStringLiteral("name"), QStringLiteral("serving"), QStringLiteral("fat"),
            QStringLiteral("carb"), QStringLiteral("prot"),    QStringLiteral("cal")};
}

QString foodsCsv(const FoodDatabase& foods)
{
    QString csv =
        csvRow({QStringLiteral("record"), QStringLiteral("name"), QStringLiteral("serving"), QStringLiteral("fat"),
                QStringLiteral("carb"), QStringLiteral("prot"), QStringLiteral("cal")});
    // Records are numbered from 1, as readFood takes them.
    for (int record = 1; record <= foods.foodcount(); ++record) {
        const FoodRecord food = foods.readFood(record);
        csv += csvRow({QString::number(record), fieldValue(food.name), fieldValue(food.serving), numberCell(food.fat),
                       numberCell(food.carb), numberCell(food.prot), numberCell(food.cal)});
    }
    return csv;
}

int FoodCsvImport::badRows() const
{
    int bad = 0;
    // A row counts once however many problems it has.
    for (const FoodCsvRow& row : rows)
        bad += row.problems.isEmpty() ? 0 : 1;
    return bad;
}

std::vector<FoodRecord> FoodCsvImport::foods() const
{
    std::vector<FoodRecord> foods;
    foods.reserve(rows.size());
    for (const FoodCsvRow& row : rows)
        foods.push_back(row.food);
    return foods;
}

QStringList FoodCsvImport::problemLines(int limit) const
{
    QStringList lines;
    if (!fileProblem.isEmpty())
        lines << fileProblem;
    for (const FoodCsvRow& row : rows) {
        // The file problem counts toward `limit`, and rows stop being added once `limit` lines are
        // gathered.
        if (lines.size() >= limit)
            break;
        if (!row.problems.isEmpty())
            lines << QStringLiteral("line %1: %2").arg(row.line).arg(row.problems.join(QStringLiteral("; ")));
    }
    return lines;
}

FoodCsvImport readFoodCsv(std::string_view utf8)
{
    FoodCsvImport import;
    const std::vector<CsvRow> rows = readCsv(utf8);
    // An empty file or a blank first row has no header to read.
    if (rows.empty() || isBlank(rows.front())) {
        import.fileProblem =
            QStringLiteral("line 1: no header: the first row must name the columns name, serving, fat, carb, prot "
                           "and cal");
        return import;
    }
    const CsvRow& header = rows.front();
    std::array<qsizetype, ColumnCount> at{};
    // A header that failed to read is reported instead of being searched for columns.
    const QString headerProblem = header.problem.isEmpty() ? findColumns(header.cells, at) : header.problem;
    if (!headerProblem.isEmpty()) {
        import.fileProblem = QStringLiteral("line %1: %2").arg(header.line).arg(headerProblem);
        return import;
    }
    import.rows.reserve(rows.size() - 1);
    for (std::size_t i = 1; i < rows.size(); ++i) {
        // Blank rows are skipped without a problem, and the remaining rows keep their file line
        // numbers.
        if (!isBlank(rows[i]))
            import.rows.push_back(foodRow(rows[i], at, header.cells.size()));
    }
    // A header with nothing after it is a file problem.
    if (import.rows.empty())
        import.fileProblem = QStringLiteral("no foods: nothing follows the header");
    return import;
}

} // namespace store
