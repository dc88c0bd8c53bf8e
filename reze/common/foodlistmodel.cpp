#include "foodlistmodel.h"

#include <climits>

FoodListModel::FoodListModel(const store::FoodList& foods, QObject* parent) : QAbstractListModel(parent), foods_(foods)
{
}

void FoodListModel::rebuild(const QString& incrterm, const QString& strterm)
{
    beginResetModel();
    listed_ = foods_.listing(incrterm, strterm);
    endResetModel();
}

int FoodListModel::record(int row) const { return row < 0 ? 0 : listed_.record(std::size_t(row)); }

int FoodListModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(std::min<std::size_t>(listed_.size(), INT_MAX));
}

QModelIndex FoodListModel::index(int row, int column, const QModelIndex& parent) const
{
    if (parent.isValid() || column != 0 || row < 0 || std::size_t(row) >= listed_.size())
        return {};
    return createIndex(row, 0);
}

QVariant FoodListModel::data(const QModelIndex& index, int role) const
{
    const int rec = record(index.row());
    if (!index.isValid() || rec == 0)
        return {};
    if (role == Qt::DisplayRole)
        return foods_.entryText(rec);
    if (role == RecordRole)
        return rec;
    return {};
}
