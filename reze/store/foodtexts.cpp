/*
 * Builds the texts shown for a food record and the records the editor stores. The list entry and
 * analysis read the fields as stored, search terms go through Windows-1252 so that they upper-case
 * the way the stored names do, and editor input is clipped to each box's limit before
 * makeFoodRecord pads it to its field.
 */
#include "store/foodtexts.h"

#include "store/cp1252.h"
#include "store/fields.h"
#include "store/numtext.h"

namespace store {

QString foodEntryText(const FoodRecord& food)
{
    return fieldText(food.name) + QLatin1Char(' ') + fieldText(food.serving);
}

QString foodAnalysisText(const FoodRecord& food)
{
    return QStringLiteral("         Fat(g): ") + fieldText(food.fat) + QStringLiteral("\r\n") +
           QStringLiteral("     Carbs(g): ") + fieldText(food.carb) + QStringLiteral("\r\n") +
           QStringLiteral("   Protein(g): ") + fieldText(food.prot) + QStringLiteral("\r\n") +
           QStringLiteral("      Calories: ") + fieldText(food.cal);
}

QString searchTerm(QStringView boxText)
{
    std::string bytes = toCp1252(boxText);
    const std::size_t first = bytes.find_first_not_of(' ');
    if (first == std::string::npos)
        return QString();
    // Only spaces are trimmed, not tabs. Since `first` found a non-space, find_last_not_of cannot
    // fail here. For example, "  ab c " gives "ab c", which then upper-cases to "AB C".
    bytes = bytes.substr(first, bytes.find_last_not_of(' ') - first + 1);
    return fromCp1252(upperCp1252(bytes));
}

FoodRecord editorFoodRecord(QStringView name, QStringView fat, QStringView carb, QStringView prot, QStringView cal,
                            QStringView serving)
{
    // Serving is clipped to 34 characters, one fewer than its field holds, so the stored serving
    // always ends in at least one pad character.
    return makeFoodRecord(name.left(65), fat.left(4), carb.left(5), prot.left(4), cal.left(5), serving.left(34));
}

QString nutrientBoxRefusal(const QString& boxName, const QString& text)
{
    if (text.trimmed().isEmpty() || parseNumberAnswer(text))
        return {};
    QString refusal = QStringLiteral("%1: \"%2\" is not a number.").arg(boxName, text.trimmed());
    // A comma suggests a decimal written the other way. For "12,5" the message adds ": 12.5."
    // because that parses. For "1,2,3" the replaced text "1.2.3" does not parse, so the hint ends
    // with a bare ".".
    if (text.contains(QLatin1Char(','))) {
        QString withPoint = text.trimmed();
        withPoint.replace(QLatin1Char(','), QLatin1Char('.'));
        refusal += QStringLiteral(" Use a point for the decimals, not a comma");
        refusal += parseNumberAnswer(withPoint) ? QStringLiteral(": %1.").arg(withPoint) : QStringLiteral(".");
    } else {
        refusal += QStringLiteral(" Type a number such as 12.5, or leave the box empty for 0.");
    }
    return refusal + QStringLiteral("\r\n\r\nThe food was not saved.");
}

FoodRecord makeFoodRecord(QStringView name, QStringView fat, QStringView carb, QStringView prot, QStringView cal,
                          QStringView serving)
{
    FoodRecord food;
    setField(food.name, name);
    setField(food.fat, fat);
    setField(food.carb, carb);
    setField(food.prot, prot);
    setField(food.cal, cal);
    setField(food.serving, serving);
    return food;
}

} // namespace store
