// CSV from outside: any bytes through the reader and the food table import.
// Every row written back by the writer reads as the same cells, and a table
// that imports stores only numbers its fields hold.

#include "store/csv.h"
#include "store/fields.h"
#include "store/foodcsv.h"
#include "store/numtext.h"

#include <cstdint>
#include <cstdlib>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    const std::vector<store::CsvRow> rows = store::readCsv(bytes);
    int line = 0;
    for (const store::CsvRow& row : rows) {
        if (row.line <= line || row.cells.isEmpty())
            std::abort();
        line = row.line;
        if (!row.problem.isEmpty())
            continue;
        // After a first row, so that a mark at the start of a cell is text.
        const QByteArray written = ("x\r\n" + store::csvRow(row.cells)).toUtf8();
        const std::vector<store::CsvRow> again =
            store::readCsv(std::string_view(written.data(), std::size_t(written.size())));
        if (again.size() != 2 || again[1].cells != row.cells || !again[1].problem.isEmpty())
            std::abort();
    }

    const store::FoodCsvImport import = store::readFoodCsv(bytes);
    if (import.problemLines(20).size() > 20)
        std::abort();
    if (import.ok()) {
        for (const store::FoodCsvRow& row : import.rows) {
            for (const auto* field : {&row.food.fat, &row.food.carb, &row.food.prot, &row.food.cal}) {
                const double value = store::numval(store::fieldBytes(*field));
                if (!(value >= 0 && value < 100000))
                    std::abort();
            }
        }
    }
    return 0;
}
