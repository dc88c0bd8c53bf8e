// What the empty food list shows while the food database holds no food: how
// to fill it, with the two commands that do.
#pragma once

#include <QWidget>

class QAction;

class EmptyFoodsHint final : public QWidget {
    Q_OBJECT
public:
    EmptyFoodsHint(QAction& importFoods, QAction& newFood, QWidget* parent);
};
