#include "exchange/legacy/OV4Repetition.h"

#include "exchange/legacy/OV4GeneratorTranslation.h"
#include "exchange/legacy/readers/OV4Event.h"
#include "exchange/legacy/readers/OV4WalkBudget.h"
#include "model/RecurrenceExpansion.h"

namespace {

// Steps without range dates give no days to compare a rule with: the old
// program repeated them without end, as their rule does.
bool hasOpenRange(const OV4Event &event)
{
    return event.iterators.size() == 1 && !event.iterators.constFirst().hasConstraints &&
           event.iterators.constFirst().StartOfRange.isNull();
}

} // namespace

OV4Repetition OV4Repetition::forEvent(const OV4Event &event, const CalendarDate &eventDay,
                                      const CalendarDate &calendarStart, const CalendarDate &calendarEnd,
                                      OV4WalkBudget &budget)
{
    OV4Repetition repetition;
    const CalendarDate day = eventDay.beginningOfDay();
    const qint64 refusalsBefore = budget.refusals();
    for (const CalendarDate &date : event.detachedEventDatesFrom(calendarStart, calendarEnd, budget)) {
        if (date != day)
            repetition.detachedDates.append(date);
    }
    repetition.cut = budget.refusals() > refusalsBefore;
    // Days found only in part tell nothing of a rule.
    if (repetition.cut || !event.canTranslateRecurrence())
        return repetition;
    const std::optional<RecurrenceRule> rule = populateRecurrence(event);
    if (!rule)
        return repetition;
    if (!hasOpenRange(event)) {
        const QList<CalendarDate> ruleDates = RecurrenceExpansion::recurrenceDates(*rule, day, calendarStart, calendarEnd)
                                                  .dates.value_or(QList<CalendarDate>());
        budget.spend(ruleDates.size());
        if (ruleDates != repetition.detachedDates)
            return repetition;
    }
    repetition.rule = rule;
    repetition.detachedDates.clear();
    return repetition;
}
