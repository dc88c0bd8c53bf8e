/*
 * Serves a list of day figures to a Qt table view. setDays swaps in the whole list under one model
 * reset, and rowCount and columnCount report its size. data turns a day into display text, right
 * alignment, a tool tip or the unrounded fat percentage, depending on the role. dayDescription
 * builds the sentence used both as the tool tip and as the date cell's accessible description.
 * Figures are formatted in a fixed US English locale, so the decimal point does not follow the
 * user's settings.
 */
#include "trendsmodel.h"
#include "store/numtext.h"

#include <QLocale>

namespace {

// A fixed locale keeps '.' as the decimal point, and 'f' with one digit rounds: 61.23 gives
// "61.2".
QString oneDecimal(double value) { return QLocale(QLocale::English, QLocale::UnitedStates).toString(value, 'f', 1); }

} // namespace

TrendsModel::TrendsModel(QObject* parent) : QAbstractTableModel(parent) {}

void TrendsModel::setDays(std::vector<store::DayFigures> days)
{
    // Views drop their old indexes at the begin call, before the vector they point into is
    // replaced.
    beginResetModel();
    days_ = std::move(days);
    endResetModel();
}

int TrendsModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : static_cast<int>(days_.size());
}

int TrendsModel::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : ColumnCount; }

QVariant TrendsModel::data(const QModelIndex& index, int role) const
{
    // rowCount() with its default parent gives the day count, so an index past the end gets an
    // empty variant instead of reading beyond days_.
    if (!index.isValid() || index.row() >= rowCount())
        return {};
    const store::DayFigures& day = days_[static_cast<std::size_t>(index.row())];
    // The tool tip applies to every cell of a row, but the accessible description only to the date
    // column, so a screen reader hears the day's sentence once per row.
    if (role == Qt::ToolTipRole || (role == Qt::AccessibleDescriptionRole && index.column() == Date))
        return dayDescription(day);
    if (role == Qt::TextAlignmentRole)
        return index.column() == Date ? QVariant() : QVariant(Qt::AlignRight | Qt::AlignVCenter);
    if (role == Qt::UserRole && index.column() == FatShare) {
        const std::optional<double> share = day.sums.fatShare();
        // The unrounded percentage: a share of 0.3012 gives 30.12 here, while the display text is
        // "30.1". A day without a share gives an empty variant.
        return share ? QVariant(*share * 100) : QVariant();
    }
    if (role != Qt::DisplayRole)
        return {};
    switch (index.column()) {
    case Date: return day.date.toString(Qt::ISODate);
    case Entries: return QString::number(day.entries);
    case Fat: return store::plainDecimalText(day.sums.fat);
    case Carb: return store::plainDecimalText(day.sums.carb);
    case Prot: return store::plainDecimalText(day.sums.prot);
    case Cal: return store::plainDecimalText(day.sums.cal);
    case FatShare: {
        const std::optional<double> share = day.sums.fatShare();
        return share ? oneDecimal(*share * 100) : QString();
    }
    default: return {};
    }
}

QVariant TrendsModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return QAbstractTableModel::headerData(section, orientation, role);
    // The order must match the Column enum. The bounds check turns any other section into an empty
    // variant.
    static const char* const names[] = {"Date", "Entries", "Fat g", "Carbs g", "Protein g", "kcal", "Fat %"};
    return section >= 0 && section < ColumnCount ? QString::fromLatin1(names[section]) : QVariant();
}

QString dayDescription(const store::DayFigures& day)
{
    const QString date =
        QLocale(QLocale::English, QLocale::UnitedStates).toString(day.date, QStringLiteral("ddd d MMM yyyy"));
    // A day without entries stops here, so no zero sums are spoken.
    if (day.entries == 0)
        return date + QStringLiteral(": no entries");
    const std::optional<double> share = day.sums.fatShare();
    // The multi-argument arg fills %4 to %8 in order: calories, fat, fat-share suffix,
    // carbohydrate, protein. Without a share the suffix is empty, leaving "fat 61.2 g," with no
    // bracket.
    return QStringLiteral("%1: %2 %3, %4 kcal; fat %5 g%6, carbohydrate %7 g, protein %8 g")
        .arg(date)
        .arg(day.entries)
        .arg(day.entries == 1 ? QStringLiteral("entry") : QStringLiteral("entries"))
        .arg(oneDecimal(day.sums.cal), oneDecimal(day.sums.fat),
             share ? QStringLiteral(" (%1 %)").arg(oneDecimal(*share * 100)) : QString(), oneDecimal(day.sums.carb),
             oneDecimal(day.sums.prot));
}
