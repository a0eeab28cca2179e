#include "StyleDrawingFixture.h"

#include "graphics/PageTextLine.h"
#include "grids/DisplayStyleDayNumber.h"
#include "grids/MonthGrid.h"
#include "platform/text/PageResolution.h"
#include "support/ScopedDefaultLocale.h"
#include "support/TestDates.h"

#include <QFontMetricsF>
#include <QImage>
#include <QLocale>
#include <QPainter>

namespace {

bool isWhitish(const QColor &color)
{
    return color.red() > 225 && color.green() > 230 && color.blue() > 235;
}

// Pixels with any trace of ink, however faint: small numbers are mostly
// smoothed edges.
int tracesIn(const QImage &picture, const QRectF &area)
{
    return inkIn(picture, area, 200);
}

} // namespace

// New month grids and mini calendars made as the element commands make them,
// in their built-in looks, showing March 2008 (from a Saturday to a Monday),
// drawn on white at the page's one pixel per point.
class MonthGridDrawingTest : public StyleDrawingTest
{
protected:
    MonthGridDrawingTest() { document.showPage(day(2008, 3, 1)); }

    MonthGrid *newMonthGrid(float width, float height)
    {
        auto *made = document.newGrid<MonthGrid>(MonthGridEntity);
        made->setupAppearanceAfterInsert();
        made->setWidth(width);
        made->setHeight(height);
        settle();
        return made;
    }

    MonthGrid *newMiniCalendar()
    {
        auto *made = document.context.insertNewObject<MonthGrid>(MonthGridEntity);
        made->setCalendarLayout(document.layout);
        made->miniCalendarSetupAfterInsert();
        made->setupAppearanceAfterInsert();
        settle();
        return made;
    }

    static QImage render(MonthGrid &drawn, const QSize &size, const QString &name)
    {
        return renderOnWhite(size, name, [&drawn](QPainter &painter) { drawn.draw(painter, ElementSelection::Unselected); });
    }

    static QColor pixelAt(const QImage &picture, const QPointF &point)
    {
        return picture.pixelColor(QPoint(int(point.x()), int(point.y())));
    }

    static QRectF cellOf(MonthGrid &of, const CalendarDate &date)
    {
        const GridDayShape *shape = of.dayShapes().dayForDate(date);
        return shape ? shape->rect : QRectF();
    }
};

TEST_F(MonthGridDrawingTest, AnEmptyMonthGridDrawsItsCellsNumbersTitleAndDayNamesInItsBuiltInLook)
{
    MonthGrid *month = newMonthGrid(560, 460);
    const QImage picture = render(*month, {580, 480}, QStringLiteral("MonthGridFactoryLook"));

    // Translucent white rounded cells on the element's blue, the 4-point
    // gaps between them showing the blue.
    for (const CalendarDate &date : {day(2008, 3, 1), day(2008, 3, 12), day(2008, 3, 31)}) {
        SCOPED_TRACE(date.descriptionDateOnly().toStdString());
        const QRectF cell = cellOf(*month, date);
        const qreal middle = cell.center().y();
        EXPECT_TRUE(isWhitish(pixelAt(picture, {cell.left() + 2, middle})));
        EXPECT_TRUE(isWhitish(pixelAt(picture, {cell.right() - 2, middle})));
        EXPECT_FALSE(isWhitish(pixelAt(picture, {cell.right() + 2, cell.center().y()}))) << "the gap right of the cell";
        EXPECT_FALSE(isWhitish(pixelAt(picture, {cell.center().x(), cell.bottom() + 2}))) << "the gap below it";
        const QColor gap = pixelAt(picture, {cell.right() + 2, middle});
        EXPECT_GT(gap.blue(), gap.red() + 30);
        EXPECT_GT(inkIn(picture, cell), 3) << "the day's number";
    }
    // The days around the month are fainter, their numbers grey.
    const QRectF outside = cellOf(*month, day(2008, 2, 24));
    EXPECT_LT(pixelAt(picture, outside.topLeft() + QPointF(30, 30)).red(),
              pixelAt(picture, cellOf(*month, day(2008, 3, 2)).topLeft() + QPointF(30, 30)).red() - 15);
    EXPECT_EQ(inkIn(picture, outside), 0);

    // The title band is on top, its text on the left; the day names under it.
    const QRectF title = month->monthGridTitleRect();
    const QRectF inside = month->rects().rectifiedBasePointsDisplayRectInsetForCornerCurveAndMargins();
    EXPECT_EQ(title.y(), std::floor(inside.y()) + 0.5);
    EXPECT_GT(inkIn(picture, QRectF(title.x(), title.y(), title.width() / 3, title.height())), 50)
        << "March 2008, on the left";
    EXPECT_EQ(inkIn(picture, QRectF(title.center().x() + 60, title.y(), title.width() / 2 - 70, title.height())), 0);
    const QList<QRectF> names = month->monthGridDayNameRects();
    ASSERT_EQ(names.size(), 7);
    for (const QRectF &name : names) {
        EXPECT_TRUE(isWhitish(pixelAt(picture, {name.left() + 3, name.center().y()})));
        EXPECT_GT(inkIn(picture, name), 5) << "its day's name";
    }
    EXPECT_LT(title.bottom(), names.first().top());
    EXPECT_LT(names.first().bottom(), cellOf(*month, day(2008, 2, 24)).top());

    // What it drew is on record for hit tests and the inspectors.
    const GridDisplayRecord &drawn = month->displayRecord();
    EXPECT_TRUE(drawn.isDisplayedDate(day(2008, 4, 5)));
    EXPECT_FALSE(drawn.isDisplayedDate(day(2008, 4, 6)));
    EXPECT_EQ(drawn.displayedStyles(GridCellKind::InInterval).value(month->masterInIntervalDisplayStyle()), 31);
    EXPECT_EQ(drawn.displayedStyles(GridCellKind::OutOfInterval).value(month->masterOutOfIntervalDisplayStyle()), 11);
    EXPECT_EQ(drawn.displayedStyles(GridCellKind::Title).value(month->masterTitleDisplayStyle()), 1);
    EXPECT_EQ(drawn.displayedStyles(GridCellKind::DayName).value(month->masterDayNameDisplayStyle()), 7);
    const DayLayout *march12 = month->dayLayoutForDate(day(2008, 3, 12), WhenMissing::AnswerNothing);
    ASSERT_NE(march12, nullptr) << "the page's day layouts are made with the grid";
    EXPECT_EQ(drawn.displayRect(march12), cellOf(*month, day(2008, 3, 12)));
}

TEST_F(MonthGridDrawingTest, AnEmptyMiniCalendarShowsOnlyItsMonthsNumbers)
{
    MonthGrid *mini = newMiniCalendar();
    EXPECT_EQ(mini->width(), 150);
    EXPECT_EQ(mini->height(), 130);
    const QImage picture = render(*mini, {170, 150}, QStringLiteral("MiniCalendarFactoryLook"));

    // Its frame, and the pale blue gradient inside.
    const QRectF bounds = mini->rects().basePointsDisplayRect();
    EXPECT_TRUE(near(pixelAt(picture, {bounds.center().x(), bounds.top()}), QColor(161, 179, 226), 40));
    const QRectF first = cellOf(*mini, day(2008, 3, 3));
    EXPECT_TRUE(near(pixelAt(picture, first.topLeft() + QPointF(1, 1)), QColor(232, 239, 255), 12))
        << "cells without a fill";

    // Numbers centred in the month's cells; the days around it are left empty.
    for (const CalendarDate &date : {day(2008, 3, 1), day(2008, 3, 16), day(2008, 3, 31)})
        EXPECT_GT(inkIn(picture, cellOf(*mini, date)), 3) << date.descriptionDateOnly().toStdString();
    for (const CalendarDate &date : {day(2008, 2, 24), day(2008, 4, 5)})
        EXPECT_EQ(inkIn(picture, cellOf(*mini, date)), 0) << date.descriptionDateOnly().toStdString();
    const QRectF march3 = cellOf(*mini, day(2008, 3, 3));
    EXPECT_EQ(inkIn(picture, march3.adjusted(0, 0, -march3.width() * 0.75, 0)), 0) << "centred, not on the left";

    // The title's band in its light blue, its text in the middle.
    const QRectF title = mini->monthGridTitleRect();
    EXPECT_TRUE(near(pixelAt(picture, {title.left() + 6, title.center().y()}), QColor(201, 223, 255), 12));
    EXPECT_GT(inkIn(picture, title), 10);
}

// Mini calendars smaller than their built-in size, as pages and templates
// lay them out, give their six week rows less room than the numbers' font
// needs: each day's number still shows whole in its cell, as much of it as
// the same number drawn without the cell's clip.
TEST_F(MonthGridDrawingTest, AMiniCalendarOfAnySizeShowsEveryDayNumberWhole)
{
    const struct
    {
        QSize size;
        bool builtInFont;
    } cases[] = {
        {{150, 130}, true},
        {{120, 100}, false},
        {{110, 88}, false},
        {{70, 60}, false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(testing::Message() << c.size.width() << " x " << c.size.height());
        MonthGrid *mini = newMiniCalendar();
        mini->setWidth(float(c.size.width()));
        mini->setHeight(float(c.size.height()));
        settle();
        const QSize pictureSize = c.size + QSize(20, 20);
        const QImage picture
            = render(*mini, pictureSize, QStringLiteral("MiniCalendar%1x%2").arg(c.size.width()).arg(c.size.height()));

        const DisplayStyle &style = *mini->masterInIntervalDisplayStyle();
        const DisplayStyleDayNumber number(style);
        const QImage unclipped = renderOnWhite(
            pictureSize, QStringLiteral("MiniCalendar%1x%2Unclipped").arg(c.size.width()).arg(c.size.height()),
            [&](QPainter &painter) {
                for (CalendarDate date = day(2008, 3, 1); date.monthOfYear() == 3; date = date.dateByAddingOneDay()) {
                    const QRectF cell = cellOf(*mini, date);
                    const auto fitted = number.fittedNumberInDateRect(cell);
                    if (!fitted)
                        continue;
                    EXPECT_TRUE(cell.adjusted(-1e-4, -1e-4, 1e-4, 1e-4).contains(fitted->ink)) << date.descriptionDateOnly().toStdString();
                    EXPECT_EQ(fitted->font == style.textFont(), c.builtInFont) << fitted->font.pointSizeF();
                    drawPageTextLine(painter, fitted->rect, number.dayNumberAlignment(),
                                     QString::number(date.dayOfMonth()), fitted->font);
                }
            });
        for (CalendarDate date = day(2008, 3, 1); date.monthOfYear() == 3; date = date.dateByAddingOneDay()) {
            const QRectF cell = cellOf(*mini, date);
            const int whole = tracesIn(unclipped, cell);
            EXPECT_EQ(whole > 0, bool(number.fittedNumberInDateRect(cell))) << "a number, or none at all";
            EXPECT_GE(tracesIn(picture, cell), whole - std::max(2, whole / 5)) << date.descriptionDateOnly().toStdString();
        }
    }
}

TEST_F(MonthGridDrawingTest, AGridWithoutShownDaysOrMonthDrawsOnlyItsElement)
{
    MonthGrid *month = newMonthGrid(300, 240);
    const QImage full = render(*month, {320, 260}, QStringLiteral("MonthGridNothingShownBefore"));
    const QPointF inside = cellOf(*month, day(2008, 3, 12)).topLeft() + QPointF(3, 3);
    EXPECT_TRUE(isWhitish(pixelAt(full, inside)));
    EXPECT_GT(inkIn(full, month->rects().basePointsDisplayRect()), 100);

    for (GridWeekDay *weekDay : week(*month))
        weekDay->setShown(false);
    const QImage noDays = render(*month, {320, 260}, QStringLiteral("MonthGridNoShownDays"));
    EXPECT_FALSE(isWhitish(pixelAt(noDays, inside))) << "the element's blue, no cell";
    EXPECT_EQ(inkIn(noDays, month->rects().basePointsDisplayRect()), 0) << "no number, title or day name";

    arrangeWeek(*month, 0);
    document.showPage(CalendarDate());
    const QImage noMonth = render(*month, {320, 260}, QStringLiteral("MonthGridNoMonth"));
    EXPECT_FALSE(isWhitish(pixelAt(noMonth, inside)));
    EXPECT_EQ(inkIn(noMonth, month->rects().basePointsDisplayRect()), 0);
}

// Day names too long for their columns: where they are the locale's names,
// every column takes the locale's shorter form of its day, the same form
// across the header (the week days keep their names); names of the user's
// own end in an ellipsis instead.
TEST_F(MonthGridDrawingTest, DayNamesTooLongForTheirColumnsTakeTheLocalesShorterFormOrEndInAnEllipsis)
{
    const ScopedDefaultLocale english(QLocale(QLocale::English, QLocale::UnitedStates));
    const QStringList german{QStringLiteral("Sonntag"),  QStringLiteral("Montag"),  QStringLiteral("Dienstag"),
                             QStringLiteral("Mittwoch"), QStringLiteral("Donnerstag"), QStringLiteral("Freitag"),
                             QStringLiteral("Samstag")};
    const struct
    {
        float width;
        bool ownNames;
        QString wednesday;
    } cases[] = {
        {640, false, QStringLiteral("Wednesday")},
        {330, false, QStringLiteral("Wed")},
        {170, false, QStringLiteral("W")},
        {330, true, QStringLiteral("Mittwoch")},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.wednesday.toStdString());
        MonthGrid *month = newMonthGrid(c.width, 300);
        const QList<GridWeekDay *> days = week(*month);
        for (GridWeekDay *weekDay : days)
            weekDay->setName(c.ownNames ? german.at(weekDay->dayOfWeek())
                                        : QLocale().standaloneDayName(weekDay->dayOfWeek() == 0 ? 7 : weekDay->dayOfWeek()));
        settle();
        const QImage picture =
            render(*month, QSize(int(c.width) + 20, 320), QStringLiteral("MonthGridDayNames %1").arg(c.width));
        // Wednesday, in the fourth column from Sunday.
        const QRect name = month->monthGridDayNameRects().at(3).toAlignedRect();
        QRect ink;
        for (int y = name.top(); y <= name.bottom(); ++y)
            for (int x = name.left(); x <= name.right(); ++x)
                if (qGray(picture.pixel(x, y)) < 110)
                    ink |= QRect(x, y, 1, 1);
        ASSERT_FALSE(ink.isEmpty());
        EXPECT_TRUE(QRect(name).adjusted(1, 0, -1, 0).contains(ink));
        const QFontMetricsF metrics(month->masterDayNameDisplayStyle()->textFont(), pageMeasuringDevice());
        if (!c.ownNames) {
            EXPECT_NEAR(ink.width(), metrics.tightBoundingRect(c.wednesday).width(), 2) << "the whole name";
            EXPECT_EQ(month->weekDayNameForGridDay(3), QLocale().standaloneDayName(3)) << "kept";
            continue;
        }
        EXPECT_LT(ink.width(), metrics.horizontalAdvance(c.wednesday));
        // The last letters drawn are the ellipsis's dots, down on the baseline.
        const int dotsTop = ink.bottom() - ink.height() / 3;
        for (int y = ink.top(); y < dotsTop; ++y)
            for (int x = ink.right() - 2; x <= ink.right(); ++x)
                EXPECT_GE(qGray(picture.pixel(x, y)), 110) << "ink at " << x << ", " << y << " above the dots";
    }
}
