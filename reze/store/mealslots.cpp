/*
 * Maps meal slots between their index, box name, report name and meal-file name. The order of
 * kSlotNames fixes the indexes 0 to 5. kReportNames holds the lowercase report spellings, each
 * padded to nine characters. slotIndex accepts either spelling, and canonicalMealFileName rebuilds
 * a file name from its eight date digits and slot name.
 */
#include "store/mealslots.h"

#include <array>

namespace store {
namespace {

constexpr std::array<const char*, kSlotCount> kSlotNames = {"Breakfast", "Snack1", "Lunch",
                                                            "Snack2",    "Dinner", "Snack3"};
constexpr std::array<const char*, kSlotCount> kReportNames = {"breakfast", "snack1   ", "lunch    ",
                                                              "snack2   ", "dinner   ", "snack3   "};

QStringView withoutTrailingSpaces(QStringView text)
{
    while (!text.isEmpty() && text.back() == QLatin1Char(' '))
        text.chop(1);
    return text;
}

} // namespace

QStringList slotNames()
{
    QStringList names;
    for (const char* name : kSlotNames)
        names << QString::fromLatin1(name);
    return names;
}

QString slotName(int slot)
{
    // Q_ASSERT checks only in debug builds, so callers must keep `slot` within 0 to kSlotCount - 1
    // because the array index is otherwise unchecked.
    Q_ASSERT(slot >= 0 && slot < kSlotCount);
    return QString::fromLatin1(kSlotNames[static_cast<std::size_t>(slot)]);
}

QString reportSlotName(int slot)
{
    Q_ASSERT(slot >= 0 && slot < kSlotCount);
    return QString::fromLatin1(kReportNames[static_cast<std::size_t>(slot)]);
}

std::optional<int> slotIndex(QStringView name)
{
    // Both spellings are the same name once trailing spaces are gone.
    const QStringView wanted = withoutTrailingSpaces(name);
    for (int i = 0; i < kSlotCount; ++i) {
        // The match ignores case, so "dinner   " becomes "dinner", matches "Dinner" and gives 4.
        if (wanted.compare(QLatin1String(kSlotNames[static_cast<std::size_t>(i)]), Qt::CaseInsensitive) == 0)
            return i;
    }
    return std::nullopt;
}

// The name is two-digit month, two-digit day and four-digit year, then the box spelling of the
// slot.
QString mealFileName(const QDate& date, int slot) { return date.toString(QStringLiteral("MMddyyyy")) + slotName(slot); }

std::optional<QString> canonicalMealFileName(QStringView name)
{
    // Any spelling slotIndex accepts after the digits becomes the box spelling, so a lowercase or
    // padded slot name gives the same file name.
    if (name.size() < 8)
        return std::nullopt;
    const auto date = dateFromDigits(name.left(8));
    const auto slot = slotIndex(name.mid(8));
    if (!date || !slot)
        return std::nullopt;
    return mealFileName(*date, *slot);
}

QString dateBoxText(const QDate& date) { return date.toString(QStringLiteral("MM/dd/yy")); }

// Only exactly eight ASCII digits are accepted; signs and spaces, which toInt would take, are
// refused first.
std::optional<QDate> dateFromDigits(QStringView digits)
{
    if (digits.size() != 8)
        return std::nullopt;
    for (QChar c : digits) {
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return std::nullopt;
    }
    // The digits are read as month, day, then year. QDate rejects an impossible month or day, such
    // as month 13.
    const QDate date(digits.mid(4, 4).toInt(), digits.mid(0, 2).toInt(), digits.mid(2, 2).toInt());
    if (!date.isValid())
        return std::nullopt;
    return date;
}

} // namespace store
