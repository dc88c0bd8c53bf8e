#include "foodlistmodel.h"

#include <climits>

#include <algorithm>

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

int FoodListModel::row(int record) const
{
    // One pass over the rows, once per rebuild: the listing keeps no map from
    // record to row, and most rebuilds list far fewer foods than the store.
    for (std::size_t row = 0; record > 0 && row < listed_.size(); ++row) {
        if (listed_.record(row) == record)
            return int(row);
    }
    return -1;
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
