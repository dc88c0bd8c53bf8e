// A list of foods as a model: one row per listed food, in list order. The
// text of a row is its entry; the item value (Qt::UserRole) is its record
// number. A rebuild is one model reset. The main window lists the food
// database through it, the import window the reference foods.
#pragma once

#include <QAbstractListModel>

#include <vector>

namespace store {
class FoodList;
}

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
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;

private:
    const store::FoodList& foods_;
    std::vector<int> records_;
};
