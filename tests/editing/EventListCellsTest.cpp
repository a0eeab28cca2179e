/*
 * Checks how an event's date is shortened to fit a column and how the icons of the event kinds are
 * drawn. The date tests work out a column width from measured text, pass it to EventDateText::fit
 * and look at the form it chose and whether the time stayed. The first walks one date through its
 * forms at exact widths; the second sweeps dates, locales and fonts, and measures the answers
 * again with Qt. The icon test compares rendered images pixel by pixel.
 */
#include "editing/eventlist/EventDateText.h"
#include "editing/eventlist/EventKindIcon.h"
#include "support/ScopedDefaultLocale.h"

#include <QFont>
#include <QFontMetricsF>
#include <QLocale>
#include <QTime>
#include <gtest/gtest.h>

// Measured with DejaVu Sans, which the tests install.
TEST(EventDateText, TheDateStepsDownWithTheColumnThenTheTimeGoes)
{
    // Has to come before the default-constructed QLocale below, which takes whatever default is
    // set when it is made.
    const ScopedDefaultLocale english(QLocale(QLocale::English, QLocale::UnitedStates));
    QFont font(QStringLiteral("DejaVu Sans"));
    // A size in pixels does not vary with the screen's resolution. It is set before the metrics
    // are made, as they keep the font as it was then.
    font.setPixelSize(12);
    const QFontMetricsF metrics(font);
    const QLocale locale;
    const CalendarDate lunch(2008, 1, 14, 14, 30);
    // The locale's short time form, whichever space it puts before "PM".
    const QString time = locale.toString(QTime(14, 30), QLocale::ShortFormat);
    // Every width below is built on this text, so another time format ends the test here instead
    // of failing case after case.
    ASSERT_TRUE(time.startsWith(QStringLiteral("2:30"))) << time.toStdString();
    const int timeWidth = EventDateText::textWidth(metrics, time) + EventDateText::TimeGap;
    const auto needs = [&](const char *date) { return EventDateText::textWidth(metrics, QString::fromLatin1(date)) + timeWidth; };
    struct Case
    {
        int width;
        EventDateText::Style style;
        const char *date;
        bool withTime;
    };
    // From the second row on, the width is one pixel less than the form before it needs with its
    // time. If the full form needs 200, the second row asks at 199 and gets the long one. In the
    // last row no shorter form is left, so the time goes.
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

    // needs() counts the time and its gap; taking timeWidth off again leaves exactly the full
    // date's own width.
    const EventDateText allDay = EventDateText::fit(lunch, true, needs("Monday, January 14, 2008") - timeWidth, metrics, locale);
    EXPECT_EQ(allDay.style, EventDateText::Full) << "an all-day date has the whole width";
    EXPECT_TRUE(allDay.time.isEmpty());
}

// Where a form is chosen, Qt draws it whole, with the time beside it: its
// width rounded to the nearest pixel would leave many dates a fraction short
// of their room, cut as "February 26, 20…". A longer form is given up, and
// the time, only when it would not fit within a pixel or two. Over days of a
// year in three locales, timed and all-day, at each form's width and a pixel
// less, in the list's font and at a size of its own.
TEST(EventDateText, AFormChosenForAWidthIsDrawnWholeThereAndALongerOneWouldNotFit)
{
    // Longest first, the order in which the enum's values must rise too: the innermost loop stops
    // by comparing them.
    const EventDateText::Style styles[]{EventDateText::Full, EventDateText::Long, EventDateText::Medium,
                                        EventDateText::Short};
    QFont listFont(QStringLiteral("DejaVu Sans"));
    listFont.setPointSizeF(9);
    QFont larger(QStringLiteral("DejaVu Sans"));
    larger.setPixelSize(13);
    for (const char *name : {"de_DE", "en_GB", "en_US"}) {
        const ScopedDefaultLocale scoped{QLocale(QString::fromLatin1(name))};
        const QLocale locale;
        for (const QFont &font : {listFont, larger}) {
            const QFontMetricsF metrics(font);
            // The unrounded width, so that the checks do not rest on textWidth, the measure under
            // test.
            const auto exact = [&metrics](const QString &text) { return metrics.horizontalAdvance(text); };
            // Steps of three days reach every weekday in turn, as three does not divide seven, and
            // give 122 days of the year.
            for (CalendarDate day(2027, 1, 1, 14, 30); day.yearOfCommonEra() == 2027; day = day.dateByAddingDays(3)) {
                for (const bool allDay : {false, true}) {
                    const QString time = allDay ? QString() : EventDateText::timeText(day, locale);
                    const qreal timeRoom = allDay ? 0 : EventDateText::TimeGap + exact(time);
                    for (const EventDateText::Style style : styles) {
                        const QString form = EventDateText::dayText(day, style, locale);
                        const int needs = EventDateText::fullWidth(
                            EventDateText::textWidth(metrics, form),
                            allDay ? std::nullopt : std::optional(EventDateText::textWidth(metrics, time)));
                        for (const int width : {needs, needs - 1}) {
                            const EventDateText shown = EventDateText::fit(day, allDay, width, metrics, locale);
                            SCOPED_TRACE(testing::Message() << name << " " << font.toString().toStdString() << " "
                                                            << form.toStdString() << " in " << width);
                            // Nothing fits whole: the short form, cut, without the time.
                            const QString shortForm = EventDateText::dayText(day, EventDateText::Short, locale);
                            // A timed date shows this by its missing time. An all-day date never
                            // has one, so its short form is measured against the width instead.
                            const bool lastResort =
                                shown.style == EventDateText::Short
                                && (allDay ? EventDateText::textWidth(metrics, shortForm) > width : shown.time.isEmpty());
                            if (lastResort) {
                                // With a width of 100 and 40 for the time, a short form of 58 or
                                // less fails here: it had room to be shown whole.
                                EXPECT_GT(exact(shortForm) + timeRoom, width - 2) << "cut with room for it";
                            } else {
                                // elidedText returns its text unchanged only when it fits, so
                                // equality means that nothing was cut.
                                EXPECT_EQ(metrics.elidedText(shown.date, Qt::ElideRight, width - timeRoom), shown.date)
                                    << "cut";
                            }
                            for (const EventDateText::Style longer : styles) {
                                if (longer >= shown.style)
                                    break;
                                EXPECT_GT(exact(EventDateText::dayText(day, longer, locale)) + timeRoom, width - 2)
                                    << "a longer form fits";
                            }
                        }
                    }
                }
            }
        }
    }
}

TEST(EventKindIcon, EachKindHasItsShapeTintedWithTheEventsFill)
{
    // All eight share one tint, so two images can differ only by their shape, not by their colour.
    QList<QImage> shapes;
    for (EventKindIcon::Kind kind : {EventKindIcon::Normal, EventKindIcon::NormalException, EventKindIcon::Recurring,
                                     EventKindIcon::Detached})
        for (bool allDay : {false, true})
            shapes << EventKindIcon::tinted(kind, allDay, Qt::red);
    for (qsizetype i = 0; i < shapes.size(); ++i)
        for (qsizetype j = i + 1; j < shapes.size(); ++j)
            EXPECT_NE(shapes[i], shapes[j]) << i << " and " << j << " look alike";

    // Three different channel values, so a tint with channels swapped would not pass.
    const QImage timed = EventKindIcon::tinted(EventKindIcon::Normal, false, QColor(0, 128, 255));
    const QColor centre = timed.pixelColor(EventKindIcon::Size / 2, EventKindIcon::Size / 2);
    EXPECT_EQ(centre.rgb(), QColor(0, 128, 255).rgb());
    EXPECT_EQ(timed.pixelColor(0, 0).alpha(), 0) << "outside the shape stays clear";
}
