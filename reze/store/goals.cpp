/*
 * Reads, checks, saves and applies the daily goals kept in an INI file in the data directory. Each
 * Goal maps to a settings key through goalKey and to an optional field of Goals through goalValue.
 * parseGoal is the one check that values pass when loaded. saveGoals writes only the chosen goals,
 * under the directory lock, and puts QSettings back as it was when the write fails. withinGoal and
 * dayAtAGlance compare a day's MealTotals with the goals.
 */
#include "store/goals.h"

#include "store/numtext.h"
#include "store/recordfile.h"
#include "store/trends.h"

#include <QDir>
#include <QFileInfo>
#include <QLocale>
#include <QSettings>

#include <cmath>
#include <utility>
#include <vector>

namespace store {
namespace {

QString goalsPath(const QString& directory) { return QDir(directory).filePath(QLatin1String(kGoalsFileName)); }

// Thousands grouped as people write them: "1,840".
QString whole(double value) { return QLocale(QLocale::English, QLocale::UnitedStates).toString(qRound64(value)); }

} // namespace

QString goalKey(Goal goal)
{
    switch (goal) {
    case Goal::Calories: return QStringLiteral("calories");
    case Goal::FatShare: return QStringLiteral("fat_share");
    case Goal::Carbs: return QStringLiteral("carbs");
    case Goal::Protein: return QStringLiteral("protein");
    }
    return {};
}

// Protein is also the fallback for any value outside the four cases, so every Goal maps to some
// field. The const overload below reuses this one and returns its result only as a const
// reference.
std::optional<double>& goalValue(Goals& goals, Goal goal)
{
    switch (goal) {
    case Goal::Calories: return goals.calories;
    case Goal::FatShare: return goals.fatShare;
    case Goal::Carbs: return goals.carbs;
    case Goal::Protein: break;
    }
    return goals.protein;
}

const std::optional<double>& goalValue(const Goals& goals, Goal goal)
{
    return goalValue(const_cast<Goals&>(goals), goal);
}

Status parseGoal(Goal goal, QStringView text, std::optional<double>& value)
{
    // The value is reset first, so refused text leaves the goal unset; loadGoals relies on this
    // when it says bad values "are taken as unset".
    value.reset();
    if (text.trimmed().isEmpty())
        return Status::done();
    const std::optional<double> number = parseNumberAnswer(text);
    // The fat-share range is checked before the general rule, so "0" and "150" both get the
    // per-cent message. A share of at most 100 is already finite.
    if (goal == Goal::FatShare && !(number && *number > 0 && *number <= 100)) {
        return Status::refused(
            QStringLiteral("\"%1\" is no fat share: give a per cent above 0 and up to 100, such as 30, or nothing "
                           "for no goal.")
                .arg(text.trimmed()));
    }
    if (!(number && *number > 0 && std::isfinite(*number))) {
        return Status::refused(
            QStringLiteral("\"%1\" is no %2 goal: give a number above 0, such as 2000 or 62.5, or nothing for no goal.")
                .arg(text.trimmed(), goalKey(goal)));
    }
    value = number;
    return Status::done();
}

Status loadGoals(const QString& directory, Goals& goals)
{
    // A missing file means no goals, which is not a problem. A bad value does not stop the others
    // from loading. For example, "calories=abc, carbs=250" leaves carbs at 250 and calories unset,
    // and returns a refusal naming "calories=abc".
    goals = Goals();
    const QString path = goalsPath(directory);
    const QFileInfo file(path);
    if (!file.exists())
        return Status::done();
    if (!file.isFile() || !file.isReadable())
        return Status::refused(QStringLiteral("Cannot read %1: it is not a file this program may read").arg(path));
    const QSettings settings(path, QSettings::IniFormat);
    if (settings.status() != QSettings::NoError)
        return Status::refused(QStringLiteral("Cannot read %1: it is not a settings file").arg(path));
    QStringList bad;
    for (Goal goal : kGoals) {
        if (!settings.contains(goalKey(goal)))
            continue;
        const QVariant stored = settings.value(goalKey(goal));
        // A value with a comma reads as a list, which no goal is.
        const QString text = stored.typeId() == QMetaType::QString ? stored.toString() : QStringLiteral("?");
        if (!parseGoal(goal, text, goalValue(goals, goal)).ok())
            bad << goalKey(goal) + QStringLiteral("=") + text;
    }
    if (!bad.isEmpty()) {
        return Status::refused(QStringLiteral("%1 holds values that are no goals, and they are taken as unset: %2")
                                   .arg(path, bad.join(", ")));
    }
    return Status::done();
}

Status saveGoals(const QString& directory, const Goals& goals, std::span<const Goal> which)
{
    const QString path = goalsPath(directory);
    const DirectoryLock lock(directory);
    if (!lock.status().ok())
        return lock.status();
    if (const QString reason = readOnlyFileReason(path); !reason.isEmpty())
        return Status::refused(reason);
    if (const QString reason = unwritableFolderReason(path); !reason.isEmpty())
        return Status::refused(reason);
    QSettings settings(path, QSettings::IniFormat);
    // Each key's earlier value is captured before it is overwritten. The captured value is invalid
    // when the key was absent, and that case is undone by removing the key.
    std::vector<std::pair<QString, QVariant>> onDisk;
    for (Goal goal : which) {
        const std::optional<double>& value = goalValue(goals, goal);
        onDisk.emplace_back(goalKey(goal), settings.value(goalKey(goal)));
        // An unset goal is written as an empty text, which parseGoal reads back as no goal.
        settings.setValue(goalKey(goal), value ? plainDecimalText(*value) : QString());
    }
    settings.sync();
    if (settings.status() != QSettings::NoError) {
        // QSettings keeps what it could not write for every later reader in
        // this process: put back what the file holds.
        for (const auto& [key, value] : onDisk) {
            if (value.isValid())
                settings.setValue(key, value);
            else
                settings.remove(key);
        }
        return Status::refused(
            QStringLiteral("Cannot write %1: the disk may be full or the folder read-only").arg(path));
    }
    return Status::done();
}

bool withinGoal(Goal goal, double goalValue, const MealTotals& day)
{
    // Calories and carbs are upper limits and protein is a lower limit. The fat share is a
    // fraction compared against a per cent: a share of 0.28 against a goal of 30 compares 28 <= 30
    // and passes. A day with no fat share never meets a fat-share goal.
    switch (goal) {
    case Goal::Calories: return day.cal <= goalValue;
    case Goal::FatShare: {
        const std::optional<double> share = day.fatShare();
        return share && *share * 100 <= goalValue;
    }
    case Goal::Carbs: return day.carb <= goalValue;
    case Goal::Protein: break;
    }
    return day.prot >= goalValue;
}

QString dayAtAGlance(const MealTotals& day, const Goals& goals)
{
    QStringList parts;
    if (goals.calories) {
        // With a goal of 2000 and 1840 eaten, this gives "1,840 of 2,000 kcal, 160 left". With
        // 2100 eaten it gives "100 over", since the absolute value is shown.
        const double left = *goals.calories - day.cal;
        parts << QStringLiteral("%1 of %2 kcal, %3 %4")
                     .arg(whole(day.cal), whole(*goals.calories), whole(std::abs(left)),
                          left >= 0 ? QStringLiteral("left") : QStringLiteral("over"));
    } else {
        parts << QStringLiteral("%1 kcal").arg(whole(day.cal));
    }
    // The fat part is left out when the day has no fat share, even when a fat-share goal is set.
    if (const std::optional<double> share = day.fatShare()) {
        parts << (goals.fatShare
                      ? QStringLiteral("fat %1 % of %2 %").arg(whole(*share * 100), plainDecimalText(*goals.fatShare))
                      : QStringLiteral("fat %1 %").arg(whole(*share * 100)));
    }
    const auto grams = [&](const QString& name, double value, const std::optional<double>& goal) {
        parts << (goal ? QStringLiteral("%1 %2 of %3 g").arg(name, whole(value), plainDecimalText(*goal))
                       : QStringLiteral("%1 %2 g").arg(name, whole(value)));
    };
    grams(QStringLiteral("carbs"), day.carb, goals.carbs);
    grams(QStringLiteral("protein"), day.prot, goals.protein);
    return parts.join(QStringLiteral("; "));
}

} // namespace store
