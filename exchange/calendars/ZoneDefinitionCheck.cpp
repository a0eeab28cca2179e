#include "exchange/calendars/ZoneDefinitionCheck.h"

#include "exchange/calendars/ICalendarTimes.h"

namespace {

// How far a rule is first walked for its instances: a rule of 29 February
// has one within eight years, a monthly rule twelve a year.
constexpr int YearsWalked = 10;
constexpr int MostInstancesWalked = (YearsWalked + 1) * 12;
// libical expands every part from its own start to some years past today,
// whatever year a time names: parts that begin in the first centuries make
// it compute the changes of offset of all the years since. An ordinary zone
// has a few hundred (two yearly parts from 1601); a zone of more is not
// read through.
constexpr int LastYearExpanded = 2040;
constexpr int MostOnsets = 10000;

// The instances of `rule` from `start` to the end of `lastYear` (or of the
// rule), counted to one past `most` at the most.
int instancesUntil(icalrecurrencetype rule, const icaltimetype &start, int lastYear, int most)
{
    icaltimetype end = icaltime_null_time();
    end.year = lastYear;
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
        return most + 1;
    int instances = 0;
    while (instances <= most && !icaltime_is_null_time(icalrecur_iterator_next(iterator)))
        ++instances;
    icalrecur_iterator_free(iterator);
    return instances;
}

// `onsetsLeft` is what the zone's parts may still bring.
bool ruleUsable(const icalrecurrencetype &rule, const icaltimetype &start, int &onsetsLeft)
{
    if (rule.freq != ICAL_MONTHLY_RECURRENCE && rule.freq != ICAL_YEARLY_RECURRENCE)
        return false;
    const int early = instancesUntil(rule, start, start.year + YearsWalked, MostInstancesWalked);
    if (early == 0 || early > MostInstancesWalked)
        return false;
    onsetsLeft -= instancesUntil(rule, start, LastYearExpanded, onsetsLeft);
    return onsetsLeft >= 0;
}

bool partUsable(icalcomponent *part, int &onsetsLeft)
{
    icalproperty *startProperty = icalcomponent_get_first_property(part, ICAL_DTSTART_PROPERTY);
    const icaltimetype start = startProperty ? icalproperty_get_dtstart(startProperty) : icaltime_null_time();
    if (!isCalendarDay(start))
        return false;
    for (icalproperty *rule = icalcomponent_get_first_property(part, ICAL_RRULE_PROPERTY); rule;
         rule = icalcomponent_get_next_property(part, ICAL_RRULE_PROPERTY))
        if (!ruleUsable(icalproperty_get_rrule(rule), start, onsetsLeft))
            return false;
    return true;
}

} // namespace

bool ZoneDefinitionCheck::usable(icalcomponent *zone)
{
    int onsetsLeft = MostOnsets;
    for (icalcomponent *part = icalcomponent_get_first_component(zone, ICAL_ANY_COMPONENT); part;
         part = icalcomponent_get_next_component(zone, ICAL_ANY_COMPONENT)) {
        const icalcomponent_kind kind = icalcomponent_isa(part);
        if ((kind == ICAL_XSTANDARD_COMPONENT || kind == ICAL_XDAYLIGHT_COMPONENT) && !partUsable(part, onsetsLeft))
            return false;
    }
    return true;
}
