// "Keyboard shortcuts": every command of the menu bar with its keys, and the
// keys that work in one control only.
#pragma once

#include <QList>
#include <QPair>
#include <QString>
#include <QWidget>

class QMenuBar;

class ShortcutsWindow final : public QWidget {
    Q_OBJECT
public:
    // `extra` lists keys that belong to no menu entry: what they do, the keys.
    ShortcutsWindow(const QMenuBar& menus, const QList<QPair<QString, QString>>& extra, QWidget* parent = nullptr);
};
