// A history report on the offscreen platform, opened over a stand-in main
// window in a temporary directory, with scripted dialogs and the date fixed
// at 6 March 2026.
#pragma once

#include "qstringprint.h"
#include "testfiles.h"

#include "dietmod.h"
#include "dietrept.h"

#include "ui/clock.h"
#include "ui/scripteddialogs.h"

#include "pdftext.h"

#include <QAbstractItemModel>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QListView>
#include <QPushButton>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <memory>
#include <ostream>

namespace reporttest {

// One meal record of the report's days.
inline QByteArray record(const char* slot, const char* fat, const char* carb, const char* prot, const char* cal,
                         const char* servings = " 1 ")
{
    // Fills storetest::mealRecord with the fixed date string "03/06/26"; servings defaults to " 1
    // ", and a test passes another string such as " 2 " to double the values.
    return storetest::mealRecord(slot, fat, carb, prot, cal, servings, "03/06/26");
}

} // namespace reporttest

class ReportTest : public ::testing::Test {
protected:
    static QDate today() { return QDate(2026, 3, 6); }

    void SetUp() override
    {
        // Points BREVALON_REGISTRY into the temporary directory, so the registry file this
        // variable names is one the test owns.
        qputenv("BREVALON_REGISTRY", QFile::encodeName(path(QStringLiteral("registry.reg"))));
        state = std::make_unique<dietmod>(dir.path());
        mainWindow.show();
    }

    void open()
    {
        // Each call replaces any earlier report, so a test that opens several times, like the
        // close test, works on a new window each time; lines, boxes and buttons are checked after
        // form_load.
        window = std::make_unique<dietrept>(*state, dialogs, clock, &mainWindow);
        window->form_load();
    }

    QString path(const QString& name) const { return QDir(dir.path()).filePath(name); }
    void writeMeal(const QString& name, const QByteArray& bytes) const
    {
        QFile file(path(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }

    template <class W = QWidget>
    W* control(const char* name) const
    {
        // A missing child is recorded as a non-fatal failure naming it, and the null result is
        // returned to the caller.
        W* found = window->findChild<W*>(QLatin1String(name));
        EXPECT_NE(found, nullptr) << name;
        return found;
    }
    void click(const char* button) const { control<QPushButton>(button)->click(); }
    bool enabled(const char* name) const { return control(name)->isEnabled(); }
    QString box(const char* name) const { return control<QLineEdit>(name)->text(); }

    // Reads column 0 of every row of List1's model in order, so a test compares the list exactly
    // as shown, blank lines included.
    QStringList lines() const
    {
        QStringList shown;
        const QAbstractItemModel* model = control<QListView>("List1")->model();
        for (int row = 0; row < model->rowCount(); ++row)
            shown << model->index(row, 0).data().toString();
        return shown;
    }

    // Member order matters: window is declared after mainWindow, its parent, and after state,
    // which it refers to, so it is destroyed first.
    QTemporaryDir dir;
    ui::ScriptedDialogs dialogs;
    // Fixed at today(), 6 March 2026; a test may set another date before calling open(), as the
    // year's end test does.
    ui::FixedClock clock{today()};
    std::unique_ptr<dietmod> state;
    QWidget mainWindow;
    std::unique_ptr<dietrept> window;
};
