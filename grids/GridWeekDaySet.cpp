#include "grids/GridWeekDaySet.h"

#include "grids/Grid.h"
#include "grids/GridConstants.h"
#include "grids/GridsLogging.h"
#include "platform/store/ManagedObjectContext.h"

#include <QSet>

#include <algorithm>

namespace {

constexpr int DaysInWeek = 7;

QList<GridWeekDay *> sortedByDayOfWeek(QList<GridWeekDay *> days)
{
    std::sort(days.begin(), days.end(),
              [](const GridWeekDay *a, const GridWeekDay *b) { return a->dayOfWeek() < b->dayOfWeek(); });
    return days;
}

// One entry for each day of the week, each a dictionary form naming its day.
bool isWholeWeek(const QVariantList &entries)
{
    if (entries.size() != DaysInWeek)
        return false;
    QSet<int> seen;
    for (const QVariant &entry : entries) {
        if (entry.typeId() != QMetaType::QVariantMap)
            return false;
        const QVariant internal = entry.toMap().value(InternalKey);
        bool isNumber = false;
        const int day = internal.toMap().value(GridWeekDay::keys().dayOfWeek.name()).toInt(&isNumber);
        if (internal.typeId() != QMetaType::QVariantMap || !isNumber || day < 0 || day >= DaysInWeek)
            return false;
        seen.insert(day);
    }
    return seen.size() == DaysInWeek;
}

// The first day of the week whose entry says it starts the week; Sunday
// when none does.
int claimedStartDay(const QVariantList &entries)
{
    int start = DaysInWeek;
    for (const QVariant &entry : entries) {
        const QVariantMap internal = entry.toMap().value(InternalKey).toMap();
        if (internal.value(GridWeekDay::keys().starts.name()).toBool())
            start = std::min(start, internal.value(GridWeekDay::keys().dayOfWeek.name()).toInt());
    }
    return start == DaysInWeek ? 0 : start;
}

} // namespace

QList<GridWeekDay *> GridWeekDaySet::days() const
{
    QList<GridWeekDay *> days;
    for (ManagedObject *object : m_grid.objectsForKey(DaysKey))
        if (auto *day = dynamic_cast<GridWeekDay *>(object))
            days.append(day);
    return days;
}

void GridWeekDaySet::add(GridWeekDay *day)
{
    const GridRuntimeFlags::Scope changing = m_grid.runtimeFlags().raised(GridRuntimeFlags::WeekDaysChanging);
    m_grid.addObjectForKey(day, DaysKey);
}

void GridWeekDaySet::remove(GridWeekDay *day)
{
    const GridRuntimeFlags::Scope changing = m_grid.runtimeFlags().raised(GridRuntimeFlags::WeekDaysChanging);
    m_grid.removeObjectForKey(day, DaysKey);
}

GridWeekDay *GridWeekDaySet::insertDay()
{
    auto *day = m_grid.managedObjectContext()->insertNewObject<GridWeekDay>(GridWeekDayEntity);
    if (day)
        add(day);
    return day;
}

void GridWeekDaySet::insertWeek()
{
    // Part of making the grid, which the store records as a whole.
    const GridRuntimeFlags::Scope changing = m_grid.runtimeFlags().raised(GridRuntimeFlags::WeekDaysChanging);
    for (int dayOfWeek = 0; dayOfWeek < DaysInWeek; ++dayOfWeek) {
        if (GridWeekDay *day = insertDay()) {
            day->setDayOfWeek(dayOfWeek);
            if (dayOfWeek == 0)
                day->setStarts(true);
        }
    }
}

QVariantList GridWeekDaySet::representations() const
{
    QVariantList list;
    for (const GridWeekDay *day : sortedByDayOfWeek(days()))
        list.append(day->dictionaryRepresentation());
    return list;
}

bool GridWeekDaySet::replace(const QVariantList &entries)
{
    if (!isWholeWeek(entries)) {
        qCWarning(gridsLog, "Grid::setRelationshipsFromDictionaryRep: the week days are not one of each day; kept the grid's own");
        return false;
    }
    {
        const GridRuntimeFlags::Scope changing = m_grid.runtimeFlags().raised(GridRuntimeFlags::WeekDaysChanging);
        ManagedObjectContext *context = m_grid.managedObjectContext();
        for (GridWeekDay *old : days()) {
            remove(old);
            context->deleteObject(old);
        }
        for (const QVariant &entry : entries) {
            GridWeekDay *day = insertDay();
            if (!day)
                continue;
            day->setFromDictionaryRepresentation(entry.toMap());
            const auto noOwnUndo = day->suppressingCustomUndoReg();
            day->syncName(WeekDayNameSource::Calendar);
        }
        startWeekOn(claimedStartDay(entries));
    }
    m_grid.catalogGridWeekDays();
    return true;
}

void GridWeekDaySet::startWeekOn(int dayOfWeek)
{
    for (GridWeekDay *day : days())
        if (day->dayOfWeek() == dayOfWeek)
            day->setStarts(true);
}

void GridWeekDaySet::syncNames(WeekDayNameSource source)
{
    for (GridWeekDay *day : days())
        day->syncName(source);
}
