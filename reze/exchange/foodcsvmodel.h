// The rows of a food table to import, one table row each: the line of the
// file, the six fields as they would be stored and what is wrong with the
// row. A model over the rows read, so that 100,000 of them cost no widget.
#pragma once

#include "store/foodcsv.h"

#include <QAbstractTableModel>

class FoodCsvModel final : public QAbstractTableModel {
    Q_OBJECT
public:
    enum Column { Line, Name, Serving, Fat, Carb, Prot, Cal, Problem, ColumnCount };

    FoodCsvModel(const store::FoodCsvImport& import, QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

private:
    const store::FoodCsvImport& import_;
};
