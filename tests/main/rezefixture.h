// A main window on the offscreen platform, started in a temporary directory
// with scripted dialogs and the date fixed at 6 March 2026.
#pragma once

#include "dietmod.h"
#include "foodlistmodel.h"
#include "reze.h"

#include "store/foodtexts.h"
#include "store/records.h"
#include "testfiles.h"

#include "ui/clock.h"
#include "ui/scripteddialogs.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <memory>
#include <vector>

struct Food {
    const char* name;
    const char* fat;
    const char* carb;
    const char* prot;
    const char* cal;
    const char* serving;
};

class RezeTest : public ::testing::Test {
protected:
    static QDate today() { return QDate(2026, 3, 6); }

    // Writes reze.dat with `foods` as records 1, 2, ... (no file when null).
    void writeFoods(const std::vector<Food>& foods)
    {
        QFile file(path(QStringLiteral("reze.dat")));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        for (const Food& f : foods)
            file.write(recordBytes(f));
    }

    void start(bool load = true)
    {
        window.reset();
        // The control library is registered only where a test registers it.
        qputenv("BREVALON_REGISTRY", QFile::encodeName(path(QStringLiteral("registry.reg"))));
        state = std::make_unique<dietmod>(dir.path());
        window = std::make_unique<Reze>(*state, dialogs, clock);
        if (load)
            window->form_load();
    }

    QString path(const QString& name) const { return QDir(dir.path()).filePath(name); }
    QByteArray fileBytes(const QString& name) const
    {
        QFile file(path(name));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    template <class W = QWidget>
    W* control(const char* name) const
    {
        W* found = window->findChild<W*>(QLatin1String(name));
        EXPECT_NE(found, nullptr) << name;
        return found;
    }
    QString caption(const char* label) const { return control<QLabel>(label)->text(); }
    void click(const char* button) const { control<QPushButton>(button)->click(); }

    // Presses a button as a person can: only when it exists, shows and is
    // enabled. `window` is a window of the program by name ("Reze" when null).
    void trigger(const char* button, const char* window = nullptr) const
    {
        QWidget* root = window ? openWindow(window) : this->window.get();
        ASSERT_NE(root, nullptr) << window;
        auto* found = root->findChild<QAbstractButton*>(QLatin1String(button));
        ASSERT_NE(found, nullptr) << button;
        ASSERT_TRUE(found->isVisible()) << button;
        ASSERT_TRUE(found->isEnabled()) << button;
        found->click();
    }
    // The shown window of the program whose object name is `name`.
    static QWidget* openWindow(const char* name)
    {
        for (QWidget* top : QApplication::topLevelWidgets()) {
            if (top->objectName() == QLatin1String(name) && top->isVisible())
                return top;
        }
        return nullptr;
    }
    // A control of the shown window `window`.
    template <class W = QWidget>
    static W* controlOf(const char* window, const char* name)
    {
        QWidget* root = openWindow(window);
        W* found = root ? root->findChild<W*>(QLatin1String(name)) : nullptr;
        EXPECT_NE(found, nullptr) << window << "." << name;
        return found;
    }
    // The bytes of record `record` (from 1) of reze.dat.
    QByteArray foodBytes(int record) const
    {
        return fileBytes(QStringLiteral("reze.dat"))
            .mid((record - 1) * int(store::kFoodRecordSize), int(store::kFoodRecordSize));
    }
    static QByteArray recordBytes(const Food& f)
    {
        return storetest::bytesOf(storetest::food(QString::fromLatin1(f.name), QString::fromLatin1(f.fat),
                                                  QString::fromLatin1(f.carb), QString::fromLatin1(f.prot),
                                                  QString::fromLatin1(f.cal), QString::fromLatin1(f.serving)));
    }
    int selectedRow() const
    {
        const QModelIndexList chosen = control<QListView>("List1")->selectionModel()->selectedIndexes();
        return chosen.isEmpty() ? -1 : chosen.first().row();
    }

    // The food list's entries, in list order.
    QStringList foodEntries() const
    {
        QStringList entries;
        auto* model = control<QListView>("List1")->model();
        for (int row = 0; row < model->rowCount(); ++row)
            entries << model->index(row, 0).data().toString();
        return entries;
    }
    // Names only, trailing padding removed.
    QStringList foodNames() const
    {
        QStringList names;
        for (const QString& entry : foodEntries())
            names << entry.left(int(store::kNameWidth)).trimmed();
        return names;
    }
    // Clicks the food list entry whose name begins with `name`.
    void clickFood(const QString& name) const
    {
        auto* list = control<QListView>("List1");
        const QStringList names = foodNames();
        const int row = int(names.indexOf(name));
        ASSERT_GE(row, 0) << name.toStdString();
        list->setCurrentIndex(list->model()->index(row, 0));
    }
    QStringList mealEntries() const
    {
        QStringList entries;
        auto* list = control<QListWidget>("List2");
        for (int row = 0; row < list->count(); ++row)
            entries << list->item(row)->text();
        return entries;
    }
    // Adds the current food to the meal on show, answering `servings`.
    void addCurrentFood(const QString& servings)
    {
        dialogs.typeNext(servings);
        click("addselcmd");
    }
    const ui::ScriptedDialogs::Shown& lastBox() const
    {
        EXPECT_FALSE(dialogs.shown().empty());
        return dialogs.shown().back();
    }

    QTemporaryDir dir;
    ui::ScriptedDialogs dialogs;
    ui::FixedClock clock{today()};
    std::unique_ptr<dietmod> state;
    std::unique_ptr<Reze> window;
};
