#include "exchange/legacy/OV4Repetition.h"

#include "exchange/legacy/CoveringRule.h"
#include "exchange/legacy/OV4GeneratorTranslation.h"
#include "exchange/legacy/readers/OV4Event.h"
#include "exchange/legacy/readers/OV4WalkBudget.h"
#include "model/RecurrenceExpansion.h"

#include <algorithm>

namespace {

// Steps without range dates give no days to compare a rule with: the old
// program repeated them without end, as their rule does.
bool hasOpenRange(const OV4Event &event)
{
    return event.iterators.size() == 1 && !event.iterators.constFirst().hasConstraints &&
           event.iterators.constFirst().StartOfRange.isNull();
}

// The event's own rule, where it gives exactly `others` after `day` over
// the calendar.
std::optional<RecurrenceRule> ownRule(const OV4Event &event, const CalendarDate &day, const QList<CalendarDate> &others,
                                      const CalendarDate &calendarStart, const CalendarDate &calendarEnd,
                                      OV4WalkBudget &budget)
{
    if (!event.canTranslateRecurrence())
        return std::nullopt;
    const std::optional<RecurrenceRule> rule = populateRecurrence(event);
    if (!rule || hasOpenRange(event))
        return rule;
    const QList<CalendarDate> ruleDates =
        RecurrenceExpansion::recurrenceDates(*rule, day, calendarStart, calendarEnd).dates.value_or(QList<CalendarDate>());
    budget.spend(ruleDates.size());
    return ruleDates == others ? rule : std::nullopt;
}

// What each generator of the event repeats by, as a rule to try.
QList<RecurrenceRule> generatorRules(const OV4Event &event)
{
    QList<RecurrenceRule> rules;
    for (const OV4Generator &generator : event.iterators)
        rules.append(populateRecurrence(generator));
    return rules;
}

} // namespace

OV4Repetition OV4Repetition::forEvent(const OV4Event &event, const CalendarDate &eventDay,
                                      const CalendarDate &calendarStart, const CalendarDate &calendarEnd,
                                      OV4WalkBudget &budget)
{
    OV4Repetition repetition;
    const CalendarDate day = eventDay.beginningOfDay();
    repetition.start = day;
    const qint64 refusalsBefore = budget.refusals();
    QList<CalendarDate> others;
    for (const CalendarDate &date : event.detachedEventDatesFrom(calendarStart, calendarEnd, budget)) {
        if (date != day)
            others.append(date);
    }
    repetition.otherDays = int(others.size());
    repetition.cut = budget.refusals() > refusalsBefore;
    // Days found only in part tell nothing of a rule.
    if (!repetition.cut) {
        repetition.rule = ownRule(event, day, others, calendarStart, calendarEnd, budget);
        if (repetition.rule || budget.stopped())
            return repetition;
    }
    // The days the series is on: those of the calendar, the event's own
    // among them where the calendar shows it.
    QList<CalendarDate> days = others;
    if (!day.isLessThanIgnoringTime(calendarStart))
        days.insert(std::lower_bound(days.begin(), days.end(), day), day);
    if (days.size() < 2) {
        // One day in the calendar: the event is on it, and does not repeat.
        if (!days.isEmpty())
            repetition.start = days.constFirst();
        repetition.otherDays = 0;
        return repetition;
    }
    std::optional<CoveringRule> covering =
        CoveringRule::find(days, generatorRules(event), calendarStart, calendarEnd, budget);
    if (!covering) {
        repetition.cut = true;
        repetition.otherDays = 0;
        return repetition;
    }
    repetition.cut = repetition.cut || covering->days.size() < days.size();
    repetition.start = covering->days.constFirst();
    repetition.otherDays = int(covering->days.size()) - 1;
    repetition.rule = std::move(covering->rule);
    return repetition;
}
