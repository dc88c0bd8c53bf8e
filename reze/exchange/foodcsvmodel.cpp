/*
 * Presents a parsed food CSV import to Qt views as a flat, read-only table with one row per row
 * read and eight columns, from the file line to the joined problem texts. The model keeps a
 * reference to the import, so the import must outlive it. The preview passes its own member for
 * this. Fields are shown through store::fieldValue, in the form they would be stored.
 */
#include "foodcsvmodel.h"

#include "store/fields.h"

#include <QApplication>
#include <QStyle>

FoodCsvModel::FoodCsvModel(const store::FoodCsvImport& import, QObject* parent)
    : QAbstractTableModel(parent)
    , import_(import)
{
}

int FoodCsvModel::rowCount(const QModelIndex& parent) const
{
    // The table is flat: only the invisible root has rows.
    return parent.isValid() ? 0 : static_cast<int>(import_.rows.size());
}

int FoodCsvModel::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : ColumnCount; }

QVariant FoodCsvModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= rowCount())
        return {};
    const store::FoodCsvRow& row = import_.rows[static_cast<std::size_t>(index.row())];
    const int column = index.column();
    // Only the Problem cell of a row that has problems gets the warning icon.
    if (role == Qt::DecorationRole && column == Problem && !row.problems.isEmpty())
        return QApplication::style()->standardIcon(QStyle::SP_MessageBoxWarning);
    // Line and the four nutrient columns are right-aligned; Name, Serving and Problem keep the
    // default alignment.
    if (role == Qt::TextAlignmentRole && column != Name && column != Serving && column != Problem)
        return int(Qt::AlignRight | Qt::AlignVCenter);
    // Tooltips return the same text as the display, so a cut-off problem can be read in full by
    // hovering.
    if (role != Qt::DisplayRole && role != Qt::ToolTipRole)
        return {};
    // A row that could not be read holds a record never assigned: empty fields.
    switch (column) {
    case Line: return row.line;
    case Name: return store::fieldValue(row.food.name);
    case Serving: return store::fieldValue(row.food.serving);
    case Fat: return store::fieldValue(row.food.fat);
    case Carb: return store::fieldValue(row.food.carb);
    case Prot: return store::fieldValue(row.food.prot);
    case Cal: return store::fieldValue(row.food.cal);
    case Problem: return row.problems.join(QStringLiteral("; "));
    default: return {};
    }
}

QVariant FoodCsvModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return QAbstractTableModel::headerData(section, orientation, role);
    // The titles follow the order of the Column enum. A section outside 0 to 7 gives an empty
    // variant.
    static const char* const titles[ColumnCount] = {"Line", "Name", "Serving", "Fat", "Carb", "Prot", "Cal", "Problem"};
    return section >= 0 && section < ColumnCount ? QString::fromLatin1(titles[section]) : QVariant();
}
