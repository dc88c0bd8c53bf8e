// A list of foods as a model: one row per listed food, in list order. The
// text of a row is its entry; the item value (Qt::UserRole) is its record
// number. A rebuild is one model reset, and keeps only the listing: a row's
// record and text are looked up when the row is shown.
#pragma once

#include "store/foodlist.h"

#include <QAbstractListModel>

// The rows a food list lays out at once after a rebuild: more than a screen.
inline constexpr int kFoodListBatch = 1000;

class FoodListModel final : public QAbstractListModel {
    Q_OBJECT
public:
    static constexpr int RecordRole = Qt::UserRole;

    explicit FoodListModel(const store::FoodList& foods, QObject* parent = nullptr);

    // Lists the foods that pass both search terms.
    void rebuild(const QString& incrterm, const QString& strterm);
    // The record number of the entry at `row`; 0 when there is none.
    int record(int row) const;
    // The row that lists record `record`; -1 when none does.
    int row(int record) const;

    int rowCount(const QModelIndex& parent = {}) const override;
    // The list view asks for the index of every row when it lays the list
    // out; this one asks nothing else.
    QModelIndex index(int row, int column = 0, const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;

private:
    const store::FoodList& foods_;
    store::Listing listed_;
};
