/*
 * Tests the small widgets one at a time: the blinking light, the month calendar's dateClicked
 * signal, the captioned panel and the scoped wait cursor. The light is timed with QTest::qWait
 * against its own blink period. dateClicked is counted with a QSignalSpy.
 */
#include "ui/busypointer.h"
#include "ui/indicatorlight.h"
#include "ui/monthcalendar.h"
#include "ui/panel3d.h"

#include <QAbstractItemView>
#include <QCursor>
#include <QGuiApplication>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

namespace {

TEST(IndicatorLight, BlinksBetweenBrightAndDarkRedOnlyWhileVisible)
{
    ui::IndicatorLight light;
    light.resize(10, 10);
    EXPECT_FALSE(light.isBlinking());

    light.show();
    EXPECT_TRUE(light.isBlinking());
    EXPECT_EQ(light.currentColor(), QColor(255, 0, 0));
    // After 1.5 blink periods one toggle has happened and the next is half a period away, so the
    // light is dark.
    QTest::qWait(ui::IndicatorLight::blinkMilliseconds * 3 / 2);
    EXPECT_FALSE(light.isLit());
    EXPECT_EQ(light.currentColor(), QColor(128, 0, 0));

    light.hide();
    EXPECT_FALSE(light.isBlinking());
}

TEST(MonthCalendar, ClickMakesTheDateCurrentBeforeTellingAndIgnoresDatesOutOfRange)
{
    ui::MonthCalendar calendar;
    calendar.setValue(QDate(2026, 3, 6));
    QDate seenCurrent;
    // Connected before the spy, this slot reads value() during the signal, proving the date is
    // already current when dateClicked fires.
    QObject::connect(&calendar, &ui::MonthCalendar::dateClicked, [&] { seenCurrent = calendar.value(); });
    QSignalSpy clicked(&calendar, &ui::MonthCalendar::dateClicked);

    calendar.clickDate(QDate(2026, 3, 9));
    ASSERT_EQ(clicked.count(), 1);
    EXPECT_EQ(clicked.at(0).at(0).toDate(), QDate(2026, 3, 9));
    EXPECT_EQ(seenCurrent, QDate(2026, 3, 9));

    calendar.setMaximumDate(QDate(2026, 12, 31));
    // A date past the maximum gives no signal, and the value stays 9 March.
    calendar.clickDate(QDate(2027, 1, 1));
    EXPECT_EQ(clicked.count(), 1);
    EXPECT_EQ(calendar.value(), QDate(2026, 3, 9));
}

TEST(MonthCalendar, MouseClickAndKeyboardMoveEachTellOnceAndTheProgramNever)
{
    ui::MonthCalendar calendar;
    calendar.setValue(QDate(2026, 3, 11));
    calendar.resize(240, 180);
    calendar.show();
    QSignalSpy clicked(&calendar, &ui::MonthCalendar::dateClicked);

    // Setting the value from code must not emit.
    calendar.setValue(QDate(2026, 3, 12));
    EXPECT_EQ(clicked.count(), 0);

    auto* days = calendar.findChild<QAbstractItemView*>();
    ASSERT_NE(days, nullptr);
    days->setFocus();
    QTest::keyClick(days, Qt::Key_Right);
    ASSERT_EQ(clicked.count(), 1);
    EXPECT_EQ(clicked.at(0).at(0).toDate(), QDate(2026, 3, 13));

    // Any cell of the day grid will do: the click must emit once, with the calendar's new value.
    const QModelIndex cell = days->model()->index(3, 2);
    QTest::mouseClick(days->viewport(), Qt::LeftButton, {}, days->visualRect(cell).center());
    ASSERT_EQ(clicked.count(), 2);
    EXPECT_EQ(clicked.at(1).at(0).toDate(), calendar.value());
    EXPECT_NE(calendar.value(), QDate(2026, 3, 13));
}

TEST(Panel3D, KeepsItsCaptionWithSpaces)
{
    ui::Panel3D panel(QStringLiteral("           Brevalon"));
    EXPECT_EQ(panel.caption(), QStringLiteral("           Brevalon"));
    panel.setCaption(QStringLiteral("Meal"));
    EXPECT_EQ(panel.property("caption").toString(), QStringLiteral("Meal"));
}

TEST(BusyPointer, ShowsTheWaitCursorForItsLifetimeAndNests)
{
    // The override cursor stays while any BusyPointer lives and is gone only after the outer one
    // ends.
    ASSERT_EQ(QGuiApplication::overrideCursor(), nullptr);
    {
        ui::BusyPointer outer;
        {
            ui::BusyPointer inner;
            ASSERT_NE(QGuiApplication::overrideCursor(), nullptr);
        }
        ASSERT_NE(QGuiApplication::overrideCursor(), nullptr);
        EXPECT_EQ(QGuiApplication::overrideCursor()->shape(), Qt::WaitCursor);
    }
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
}

} // namespace
