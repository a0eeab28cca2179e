#pragma once

#include "RecordingGrid.h"
#include "StandInLayout.h"

#include "grids/DayLayout.h"
#include "grids/Grid.h"
#include "grids/GridClasses.h"
#include "grids/GridConstants.h"
#include "grids/GridDimensions.h"
#include "grids/GridWeekDay.h"
#include "model/Calendar.h"
#include "model/DisplayStyle.h"
#include "model/IntervalName.h"
#include "model/OVManagedObjectContext.h"
#include "model/UndoActionNames.h"
#include "platform/runloop/EventLoopTurn.h"
#include "platform/store/ManagedObjectClassRegistry.h"
#include "platform/undo/UndoManager.h"
#include "platform/values/Clock.h"
#include "support/OneUndoStep.h"
#include "support/StoredValues.h"

#include <gtest/gtest.h>

#include <memory>

// A document's store with its calendar of 2008 and the calendar's first
// layout, on which new grids stand as the element commands make them.
class GridDocument
{
public:
    GridDocument()
    {
        registerGridClasses();
        ManagedObjectClassRegistry::registerClass<StandInLayout>(QStringLiteral("CalendarLayout"));
        ManagedObjectClassRegistry::registerClass<RecordingGrid>(GridEntity);
        context.setUndoManager(&undoManager);
        // Early in the year, so a new calendar asks no question about
        // starting next year.
        const ScopedClock january(CalendarDate(2008, 1, 10, 9, 0));
        calendar = context.insertNewObject<Calendar>(QStringLiteral("Calendar"));
        layout = calendar->currentLayout();
        EventLoopTurn::finish();
        undoManager.removeAllActions();
    }

    // Inserted, on the layout and set up; a plain grid is a month grid
    // (gridType 0) unless told otherwise.
    template<class Kind = RecordingGrid>
    Kind *newGrid(const QString &entity = GridEntity, int gridType = Grid::MonthGridType)
    {
        auto *grid = context.insertNewObject<Kind>(entity);
        grid->setGridType(gridType);
        grid->setCalendarLayout(layout);
        grid->setupAfterInsert();
        return grid;
    }

    // Turns the stand-in layout to the page that begins on `date` and ends
    // on `last` (with the month when not given).
    void showPage(const CalendarDate &date, const CalendarDate &last = {})
    {
        auto *standIn = dynamic_cast<StandInLayout *>(layout);
        standIn->pageStartDate = date;
        standIn->pageEndDate = last;
    }

    void renameWeekDay(int weekday, const QString &name)
    {
        for (ManagedObject *object : calendar->objectsForKey(QStringLiteral("weekDayNames")))
            if (auto *interval = dynamic_cast<IntervalName *>(object); interval && interval->index() == weekday)
                interval->setName(name);
    }

    UndoManager undoManager;
    OVManagedObjectContext context;
    Calendar *calendar = nullptr;
    ManagedObject *layout = nullptr;
};

// One document and a new month grid in it, with a settled history.
class GridTest : public ::testing::Test
{
protected:
    GridTest()
        : grid(document.newGrid())
    {
        settle();
    }
    ~GridTest() override { EventLoopTurn::finish(); }

    void settle()
    {
        EventLoopTurn::finish();
        document.undoManager.removeAllActions();
    }

    // The week days by day of week.
    static QList<GridWeekDay *> week(const Grid &of)
    {
        QList<GridWeekDay *> days = of.internal_days();
        std::sort(days.begin(), days.end(),
                  [](const GridWeekDay *a, const GridWeekDay *b) { return a->dayOfWeek() < b->dayOfWeek(); });
        return days;
    }

    // The week starts on `start` and shows only the days in `shown`.
    static void arrangeWeek(Grid &of, int start, const QSet<int> &shown = {0, 1, 2, 3, 4, 5, 6})
    {
        for (GridWeekDay *day : week(of)) {
            day->setShown(shown.contains(day->dayOfWeek()));
            if (day->dayOfWeek() == start)
                day->setStarts(true);
        }
    }

    static QStringList names(const Grid &of)
    {
        QStringList list;
        for (GridWeekDay *day : week(of))
            list << day->name();
        return list;
    }

    // Every stored value of the object by its table's rows.
    static std::string snapshot(const ManagedObject &object, const AttributeTable &table)
    {
        return storedValueLines(object, table).join(QLatin1Char('\n')).toStdString();
    }

    GridDocument document;
    RecordingGrid *grid = nullptr;
};
