// The trends window's table: one row per day (date, entries, fat,
// carbohydrate, protein, calories, fat share), the same figures the chart
// draws, for the keyboard and screen readers. The numbers are the plain
// decimals that `brevalon-data trends --csv` prints, the fat share to one
// decimal (its exact value under Qt::UserRole).
#pragma once

#include "store/trends.h"

#include <QAbstractTableModel>

#include <vector>

class TrendsModel final : public QAbstractTableModel {
    Q_OBJECT
public:
    enum Column { Date, Entries, Fat, Carb, Prot, Cal, FatShare, ColumnCount };

    explicit TrendsModel(QObject* parent = nullptr);

    // One reset for the whole range.
    void setDays(std::vector<store::DayFigures> days);
    const std::vector<store::DayFigures>& days() const { return days_; }

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

private:
    std::vector<store::DayFigures> days_;
};

// The day's totals in words, for the tool tip over its bar and for a screen
// reader on its row: "Fri 6 Mar 2026: 3 entries, 1,840 kcal; fat 61.2 g
// (30 %), carbohydrate 210 g, protein 80 g".
QString dayDescription(const store::DayFigures& day);
