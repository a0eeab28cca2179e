#include "exchange/calendars/ZoneDefinitionCheck.h"

#include "exchange/calendars/ICalendarTimes.h"

namespace {

// How far a rule is walked for its instances: a rule of 29 February has one
// within eight years, a monthly rule twelve a year.
constexpr int YearsWalked = 10;
constexpr int MostInstancesWalked = (YearsWalked + 1) * 12;

bool ruleUsable(icalrecurrencetype rule, const icaltimetype &start)
{
    if (rule.freq != ICAL_MONTHLY_RECURRENCE && rule.freq != ICAL_YEARLY_RECURRENCE)
        return false;
    icaltimetype end = icaltime_null_time();
    end.year = start.year + YearsWalked;
    end.month = 12;
    end.day = 31;
    end.is_date = 1;
    // The walk ends where the rule does, or at the end of the years walked:
    // libical's search for an instance that never comes stops there.
    if (icaltime_is_null_time(rule.until) || icaltime_compare_date_only(rule.until, end) > 0)
        rule.until = end;
    rule.count = 0;
    icalrecur_iterator *iterator = icalrecur_iterator_new(rule, start);
    if (!iterator)
        return false;
    int instances = 0;
    while (instances <= MostInstancesWalked && !icaltime_is_null_time(icalrecur_iterator_next(iterator)))
        ++instances;
    icalrecur_iterator_free(iterator);
    return instances > 0 && instances <= MostInstancesWalked;
}

bool partUsable(icalcomponent *part)
{
    icalproperty *startProperty = icalcomponent_get_first_property(part, ICAL_DTSTART_PROPERTY);
    const icaltimetype start = startProperty ? icalproperty_get_dtstart(startProperty) : icaltime_null_time();
    if (!isCalendarDay(start))
        return false;
    for (icalproperty *rule = icalcomponent_get_first_property(part, ICAL_RRULE_PROPERTY); rule;
         rule = icalcomponent_get_next_property(part, ICAL_RRULE_PROPERTY))
        if (!ruleUsable(icalproperty_get_rrule(rule), start))
            return false;
    return true;
}

} // namespace

bool ZoneDefinitionCheck::usable(icalcomponent *zone)
{
    for (icalcomponent *part = icalcomponent_get_first_component(zone, ICAL_ANY_COMPONENT); part;
         part = icalcomponent_get_next_component(zone, ICAL_ANY_COMPONENT)) {
        const icalcomponent_kind kind = icalcomponent_isa(part);
        if ((kind == ICAL_XSTANDARD_COMPONENT || kind == ICAL_XDAYLIGHT_COMPONENT) && !partUsable(part))
            return false;
    }
    return true;
}
