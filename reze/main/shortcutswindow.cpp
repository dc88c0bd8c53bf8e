/*
 * Builds a separate window that lists keyboard shortcuts. It walks each top-level menu of the
 * given menu bar and adds a row for every direct entry that has at least one shortcut; entries
 * inside nested submenus are not reached. It then appends the caller's extra rows unchanged, and
 * puts a Close button at the bottom right.
 */
#include "shortcutswindow.h"

#include <QAction>
#include <QHeaderView>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

// Strips every '&' mnemonic marker and the ellipsis, then trims, so a menu text like "&Export
// meals…" reads "Export meals".
QString plain(QString text) { return text.remove(QLatin1Char('&')).remove(QStringLiteral("…")).trimmed(); }

} // namespace

ShortcutsWindow::ShortcutsWindow(const QMenuBar& menus, const QList<QPair<QString, QString>>& extra, QWidget* parent)
    : QWidget(parent, Qt::Window)
{
    setObjectName(QStringLiteral("Shortcuts"));
    setWindowTitle(QStringLiteral("Keyboard shortcuts"));
    auto* layout = new QVBoxLayout(this);
    auto* list = new QTreeWidget(this);
    list->setObjectName(QStringLiteral("shortcutlist"));
    list->setAccessibleName(QStringLiteral("Keyboard shortcuts"));
    list->setHeaderLabels({QStringLiteral("Command"), QStringLiteral("Keys")});
    list->setRootIsDecorated(false);
    // Top-level entries that open no menu have no commands of their own and are skipped.
    for (QAction* menu : menus.actions()) {
        if (!menu->menu())
            continue;
        for (QAction* action : menu->menu()->actions()) {
            if (action->shortcuts().isEmpty())
                continue;
            QStringList keys;
            // An action with several shortcuts gets them all in one cell, in the platform's native
            // spelling, joined by ", ".
            for (const QKeySequence& key : action->shortcuts())
                keys << key.toString(QKeySequence::NativeText);
            // Undo and redo carry the step's name: the command is what counts.
            const QString name = action->objectName() == QLatin1String("undoaction")   ? QStringLiteral("Undo")
                                 : action->objectName() == QLatin1String("redoaction") ? QStringLiteral("Redo")
                                                                                       : plain(action->text());
            // The command column reads "Menu › Command", for example "File › Export foods".
            new QTreeWidgetItem(list,
                                {plain(menu->text()) + QStringLiteral(" › ") + name, keys.join(QStringLiteral(", "))});
        }
    }
    // The extra rows follow the menu rows in the order given, with no sorting or check for
    // duplicates.
    for (const auto& [what, keys] : extra)
        new QTreeWidgetItem(list, {what, keys});
    list->header()->setSectionResizeMode(QHeaderView::ResizeToContents);
    layout->addWidget(list);

    auto* close = new QPushButton(QStringLiteral("&Close"), this);
    close->setObjectName(QStringLiteral("closecmd"));
    connect(close, &QPushButton::clicked, this, &QWidget::close);
    layout->addWidget(close, 0, Qt::AlignRight);
    resize(520, 480);
}
