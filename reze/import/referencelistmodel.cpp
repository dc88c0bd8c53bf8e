/*
 * Lists the reference foods by record number: rebuild asks the foods for the records that match
 * both search terms and resets the model, and each row then shows that record's entry text, or
 * gives its number under RecordRole.
 */
#include "referencelistmodel.h"

#include "store/referencefoods.h"

ReferenceListModel::ReferenceListModel(const store::ReferenceFoods& foods, QObject* parent)
    : QAbstractListModel(parent), foods_(foods)
{
}

void ReferenceListModel::rebuild(const QString& incrterm, const QString& strterm)
{
    beginResetModel();
    records_ = foods_.makelist(incrterm, strterm);
    endResetModel();
}

int ReferenceListModel::record(int row) const
{
    // A row outside the list yields record 0, which data answers with an empty value.
    return row >= 0 && row < int(records_.size()) ? records_[std::size_t(row)] : 0;
}

int ReferenceListModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(records_.size());
}

QVariant ReferenceListModel::data(const QModelIndex& index, int role) const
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
