// The main window with a reference food file beside its food database, and
// the import window it opens with Import Foods.
#pragma once

#include "rezefixture.h"

#include "dietfix.h"

#include <QApplication>
#include <QTest>

class ImportTest : public RezeTest {
protected:
    // Writes bvuninst.dlm with `foods` as records 1, 2, ..., then `tail`
    // bytes of a partial record.
    void writeReference(const std::vector<Food>& foods, const QByteArray& tail = {})
    {
        QFile file(path(QStringLiteral("bvuninst.dlm")));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        for (const Food& f : foods)
            file.write(recordBytes(f));
        file.write(tail);
    }

    // Import Foods in the main window; gives the import window it opened.
    QWidget* openImport()
    {
        click("importfoodscmd");
        return importWindow();
    }
    static QWidget* importWindow()
    {
        for (QWidget* top : QApplication::topLevelWidgets()) {
            if (top->objectName() == QLatin1String("dietfix") && top->isVisible())
                return top;
        }
        return nullptr;
    }

    template <class W = QWidget>
    W* importControl(const char* name) const
    {
        QWidget* import = importWindow();
        EXPECT_NE(import, nullptr) << "the import window is not open";
        W* found = import ? import->findChild<W*>(QLatin1String(name)) : nullptr;
        EXPECT_NE(found, nullptr) << name;
        return found;
    }
    void importClick(const char* button) const { importControl<QPushButton>(button)->click(); }
    QListView* referenceList() const { return importControl<QListView>("List1"); }

    // The reference list's names, trailing padding removed, in list order.
    QStringList referenceNames() const
    {
        QStringList names;
        auto* model = referenceList()->model();
        for (int row = 0; row < model->rowCount(); ++row)
            names << model->index(row, 0).data().toString().left(int(store::kNameWidth)).trimmed();
        return names;
    }
    // Selects the entries at `rows` of the reference list, as Ctrl+clicks do.
    void selectRows(std::initializer_list<int> rows) const
    {
        auto* list = referenceList();
        list->clearSelection();
        for (int row : rows)
            list->selectionModel()->select(list->model()->index(row, 0), QItemSelectionModel::Select);
    }
    // The records of reze.dat from `first` (from 1) on.
    QList<QByteArray> foodRecords(int first = 1) const
    {
        const QByteArray bytes = fileBytes(QStringLiteral("reze.dat"));
        QList<QByteArray> records;
        for (qsizetype at = qsizetype(first - 1) * 120; at + 120 <= bytes.size(); at += 120)
            records << bytes.mid(at, 120);
        return records;
    }
};
