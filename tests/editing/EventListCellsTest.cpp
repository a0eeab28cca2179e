#include "editing/eventlist/EventDateText.h"
#include "editing/eventlist/EventKindIcon.h"
#include "support/ScopedDefaultLocale.h"

#include <QFont>
#include <QFontMetrics>
#include <QLocale>
#include <QTime>
#include <gtest/gtest.h>

// Measured with DejaVu Sans, which the tests install.
TEST(EventDateText, TheDateStepsDownWithTheColumnThenTheTimeGoes)
{
    const ScopedDefaultLocale english(QLocale(QLocale::English, QLocale::UnitedStates));
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPixelSize(12);
    const QFontMetrics metrics(font);
    const QLocale locale;
    const CalendarDate lunch(2008, 1, 14, 14, 30);
    // The locale's short time form, whichever space it puts before "PM".
    const QString time = locale.toString(QTime(14, 30), QLocale::ShortFormat);
    ASSERT_TRUE(time.startsWith(QStringLiteral("2:30"))) << time.toStdString();
    const int timeWidth = metrics.horizontalAdvance(time) + EventDateText::TimeGap;
    const auto needs = [&](const char *date) { return metrics.horizontalAdvance(QString::fromLatin1(date)) + timeWidth; };
    struct Case
    {
        int width;
        EventDateText::Style style;
        const char *date;
        bool withTime;
    };
    const std::vector<Case> cases{
        {needs("Monday, January 14, 2008"), EventDateText::Full, "Monday, January 14, 2008", true},
        {needs("Monday, January 14, 2008") - 1, EventDateText::Long, "January 14, 2008", true},
        {needs("January 14, 2008") - 1, EventDateText::Medium, "Jan 14, 2008", true},
        {needs("Jan 14, 2008") - 1, EventDateText::Short, "1/14/08", true},
        {needs("1/14/08") - 1, EventDateText::Short, "1/14/08", false},
    };
    for (const Case &test : cases) {
        const EventDateText text = EventDateText::fit(lunch, false, test.width, metrics, locale);
        EXPECT_EQ(text.style, test.style) << test.width;
        EXPECT_EQ(text.date.toStdString(), test.date);
        EXPECT_EQ(!text.time.isEmpty(), test.withTime) << test.date;
    }

    const EventDateText allDay = EventDateText::fit(lunch, true, needs("Monday, January 14, 2008") - timeWidth, metrics, locale);
    EXPECT_EQ(allDay.style, EventDateText::Full) << "an all-day date has the whole width";
    EXPECT_TRUE(allDay.time.isEmpty());
}

TEST(EventKindIcon, EachKindHasItsShapeTintedWithTheEventsFill)
{
    QList<QImage> shapes;
    for (EventKindIcon::Kind kind : {EventKindIcon::Normal, EventKindIcon::NormalException, EventKindIcon::Recurring,
                                     EventKindIcon::Detached})
        for (bool allDay : {false, true})
            shapes << EventKindIcon::tinted(kind, allDay, Qt::red);
    for (qsizetype i = 0; i < shapes.size(); ++i)
        for (qsizetype j = i + 1; j < shapes.size(); ++j)
            EXPECT_NE(shapes[i], shapes[j]) << i << " and " << j << " look alike";

    const QImage timed = EventKindIcon::tinted(EventKindIcon::Normal, false, QColor(0, 128, 255));
    const QColor centre = timed.pixelColor(EventKindIcon::Size / 2, EventKindIcon::Size / 2);
    EXPECT_EQ(centre.rgb(), QColor(0, 128, 255).rgb());
    EXPECT_EQ(timed.pixelColor(0, 0).alpha(), 0) << "outside the shape stays clear";
}
