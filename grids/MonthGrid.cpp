#include "grids/MonthGrid.h"

#include "grids/GridConstants.h"
#include "grids/GridWeekDay.h"
#include "grids/MonthGridFactoryLooks.h"
#include "grids/html/MonthGridHtml.h"
#include "grids/mouse/GridDragDriver.h"
#include "grids/mouse/GridMouseEvent.h"
#include "grids/mouse/GridPageView.h"
#include "grids/mouse/MonthGridSeparatorDrag.h"
#include "model/ModelConstants.h"
#include "platform/store/ManagedObjectContext.h"
#include "platform/strings/LocalizedString.h"
#include "platform/text/TextConstants.h"
#include "platform/text/UserFont.h"
#include "platform/undo/UndoManager.h"

namespace {

constexpr float MiniCalendarWidth = 150;
constexpr float MiniCalendarHeight = 130;
constexpr qreal MiniCalendarTitleSize = 13;

// A mini calendar's title: the system font at its size over the whole text.
void setMiniCalendarTitleFont(MonthGrid &grid)
{
    AttributedString title = grid.titleAttributedString();
    title.removeAttribute(FontAttributeName);
    title.setAttribute(systemFontOfSize(MiniCalendarTitleSize), FontAttributeName);
    grid.setTitleAttributedString(title);
}

} // namespace

// What the kind answers ----------------------------------------------------------------

int MonthGrid::weekCount() const
{
    const CalendarDate month = gridDate();
    return month.isNull() ? 0 : CalendarDate::weeksInMonthOfDate(month, weekStartDay());
}

QString MonthGrid::intervalName() const
{
    return localizedString(QStringLiteral("MonthIntervalNameUppercase"), OVStringsTable);
}

// Drags the mouse starts -----------------------------------------------------------------

bool MonthGrid::didDragSeparatorWithEvent(const GridMouseEvent &event, GridPageView &view)
{
    const MonthGridSeparators separators(geometry());
    const std::optional<MonthGridSeparators::Separator> separator =
        separators.separatorAtPoint(convertPointFromLayout(event.pagePoint));
    if (!separator)
        return false;
    if (event.clickCount == 2)
        MonthGridSeparatorDrag::resetSeparators(*this, separator->axis);
    else
        view.gridDragDriver().start(std::make_unique<MonthGridSeparatorDrag>(*this, separators, *separator), event);
    return true;
}

// Lifecycle ------------------------------------------------------------------------------

void MonthGrid::miniCalendarSetupAfterInsert()
{
    {
        const NestingCounter::Scope noRedraws = redraw().suppressingNeedsDisplay();
        const NestingCounter::Scope noOwnUndo = suppressingCustomUndoReg();
        Grid::setupAfterInsert();
        const UndoManager::Grouping oneStep(managedObjectContext()->undoManager());
        setGridType(MiniCalendarType);
        setHeight(MiniCalendarHeight);
        setWidth(MiniCalendarWidth);
        setMiniCalendarTitleFont(*this);
        // Now cut to their first letters.
        for (GridWeekDay *day : internal_days()) {
            const NestingCounter::Scope noDayUndo = day->suppressingCustomUndoReg();
            day->syncName(WeekDayNameSource::Calendar);
        }
    }
    needsDisplay();
}

// Looks and dictionary form ------------------------------------------------------------------

void MonthGrid::setFactoryAppearance()
{
    Grid::setFactoryAppearance();
    if (gridType() == MonthGridType)
        setFactoryMonthGridAppearance();
    else if (gridType() == MiniCalendarType)
        setFactoryMiniCalendarAppearance();
}

void MonthGrid::setFactoryMonthGridAppearance()
{
    MonthGridFactoryLooks::applyMonthGridLook(*this);
}

void MonthGrid::setFactoryMiniCalendarAppearance()
{
    MonthGridFactoryLooks::applyMiniCalendarLook(*this);
    // The title master's smaller font reaches the title; the look's title
    // is the larger one, applied again or not.
    setMiniCalendarTitleFont(*this);
}

QVariantMap MonthGrid::dictionaryRepresentation() const
{
    QVariantMap dictionary = Grid::dictionaryRepresentation();
    dictionary.insert(EntityNameKey, MonthGridEntity);
    return dictionary;
}

QString MonthGrid::htmlRepresentation(QVariantMap &options)
{
    return MonthGridHtml::htmlRepresentation(*this, options);
}
