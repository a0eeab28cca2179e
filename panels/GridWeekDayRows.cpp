/*
 * Builds one row per day of the week from the grids it was given and writes an edit of such a row
 * back to them. Reading goes through daysOfWeek, which collects the matching day of each grid, and
 * commonValue, which reduces their values to one. Writing goes through changeAll or syncNames,
 * both of which run inside asOneStep so that one undo takes back the change in all the grids. The
 * class caches nothing from the grids: rows and the hide guard are worked out from them on each
 * call.
 */
#include "panels/GridWeekDayRows.h"

#include "grids/Grid.h"
#include "platform/bindings/BindingMarker.h"
#include "platform/store/ManagedObjectContext.h"
#include "platform/undo/UndoManager.h"

namespace {

// The common value of the days, or MultipleValues.
template <typename Read>
QVariant commonValue(const QList<GridWeekDay *> &days, Read read)
{
    // Invalid means nothing has been read yet. Shown values true, true, false give MultipleValues
    // at the third day; an empty list gives an invalid QVariant.
    QVariant common;
    for (GridWeekDay *day : days) {
        const QVariant value = read(*day);
        if (common.isValid() && common != value)
            return QVariant::fromValue(BindingMarker::MultipleValues);
        common = value;
    }
    return common;
}

ManagedObjectContext *contextOf(const QList<Grid *> &grids)
{
    // The first grid that has a context supplies the undo manager for the whole list; null means
    // the changes run without grouping.
    for (const Grid *grid : grids)
        if (ManagedObjectContext *context = grid->managedObjectContext())
            return context;
    return nullptr;
}

// The changes, and what the store makes of them, as one undo step.
void asOneStep(const QList<Grid *> &grids, const std::function<void()> &changes)
{
    ManagedObjectContext *context = contextOf(grids);
    // The grouping lives until the function returns, so what processPendingChanges registers still
    // falls inside the same step.
    const UndoManager::Grouping oneStep(context ? context->undoManager() : nullptr);
    changes();
    if (context)
        context->processPendingChanges();
}

} // namespace

QList<GridWeekDayRows::Row> GridWeekDayRows::rows() const
{
    QList<Row> rows;
    if (m_grids.isEmpty())
        return rows;
    const int first = m_grids.first()->weekStartDay();
    for (int offset = 0; offset < 7; ++offset) {
        // Wraps round the week: a first day of 5 gives 5, 6, 0, 1, 2, 3, 4.
        const int dayOfWeek = (first + offset) % 7;
        const QList<GridWeekDay *> days = daysOfWeek(dayOfWeek);
        Row row;
        row.dayOfWeek = dayOfWeek;
        row.name = commonValue(days, [](GridWeekDay &day) { return QVariant(day.name()); });
        row.shown = commonValue(days, [](GridWeekDay &day) { return QVariant(day.shown()); });
        row.starts = commonValue(days, [](GridWeekDay &day) { return QVariant(day.starts()); });
        row.canHide = !isLastShownDay(dayOfWeek);
        rows.append(row);
    }
    return rows;
}

QList<GridWeekDay *> GridWeekDayRows::daysOfWeek(int dayOfWeek) const
{
    QList<GridWeekDay *> days;
    for (const Grid *grid : m_grids)
        for (GridWeekDay *day : grid->internal_days())
            if (day->dayOfWeek() == dayOfWeek)
                days.append(day);
    return days;
}

bool GridWeekDayRows::isLastShownDay(int dayOfWeek) const
{
    // Counted grid by grid, not over the selection: if one grid shows only day 3 and another shows
    // all seven, day 3 still may not be hidden.
    for (const Grid *grid : m_grids) {
        int shown = 0;
        bool thisDayShown = false;
        for (const GridWeekDay *day : grid->internal_days()) {
            if (!day->shown())
                continue;
            ++shown;
            thisDayShown = thisDayShown || day->dayOfWeek() == dayOfWeek;
        }
        if (thisDayShown && shown == 1)
            return true;
    }
    return false;
}

void GridWeekDayRows::changeAll(int dayOfWeek, const std::function<void(GridWeekDay &)> &change)
{
    const QList<GridWeekDay *> days = daysOfWeek(dayOfWeek);
    asOneStep(m_grids, [&] {
        for (GridWeekDay *day : days)
            change(*day);
    });
}

bool GridWeekDayRows::setShown(int dayOfWeek, bool shown)
{
    // Checked before anything is written, so a refusal leaves no undo step and no grid half
    // changed.
    if (!shown && isLastShownDay(dayOfWeek))
        return false;
    changeAll(dayOfWeek, [shown](GridWeekDay &day) { day.setShown(shown); });
    return true;
}

void GridWeekDayRows::setStarts(int dayOfWeek, bool starts)
{
    changeAll(dayOfWeek, [starts](GridWeekDay &day) { day.setStarts(starts); });
}

void GridWeekDayRows::setName(int dayOfWeek, const QString &name)
{
    changeAll(dayOfWeek, [&name](GridWeekDay &day) { day.setName(name); });
}

void GridWeekDayRows::syncNames(WeekDayNameSource source)
{
    asOneStep(m_grids, [&] {
        for (Grid *grid : m_grids)
            grid->syncWeekDayNames(source);
    });
}
