#include "foodlistmodel.h"

#include "store/foodlist.h"

#include <algorithm>

FoodListModel::FoodListModel(const store::FoodList& foods, QObject* parent) : QAbstractListModel(parent), foods_(foods)
{
}

void FoodListModel::rebuild(const QString& incrterm, const QString& strterm)
{
    beginResetModel();
    records_ = foods_.makelist(incrterm, strterm);
    endResetModel();
}

int FoodListModel::record(int row) const
{
    return row >= 0 && row < int(records_.size()) ? records_[std::size_t(row)] : 0;
}

int FoodListModel::row(int record) const
{
    const auto found = std::find(records_.begin(), records_.end(), record);
    return record > 0 && found != records_.end() ? int(found - records_.begin()) : -1;
}

int FoodListModel::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : int(records_.size()); }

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
