#include "exchange/calendars/ZoneDefinitionCheck.h"

#include "exchange/calendars/ICalendarTimes.h"

#include <QDate>

#include <algorithm>
#include <numeric>
#include <optional>
#include <vector>

namespace {

// How far a rule is walked for its instances: a rule of 29 February has one
// within eight years, a monthly rule twelve a year.
constexpr int YearsWalked = 10;
constexpr int MostInstancesWalked = (YearsWalked + 1) * 12;
// libical expands every part to some years past the year read; further
// than this no calendar reads.
constexpr int LastYearExpanded = 2040;
// A part is moved on by whole cycles of its rules, at most this many years
// long (a monthly rule every 7 months comes back to its month every 7
// years); longer ones are left where they start.
constexpr int LongestCycle = 400;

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

std::vector<icalrecurrencetype> rulesOf(icalcomponent *part)
{
    std::vector<icalrecurrencetype> rules;
    for (icalproperty *rule = icalcomponent_get_first_property(part, ICAL_RRULE_PROPERTY); rule;
         rule = icalcomponent_get_next_property(part, ICAL_RRULE_PROPERTY))
        rules.push_back(icalproperty_get_rrule(rule));
    return rules;
}

// The years after which all `rules` give their instances on the same days
// again; none where a rule's count is counted from its start.
std::optional<int> cycleYears(const std::vector<icalrecurrencetype> &rules)
{
    int years = 1;
    for (const icalrecurrencetype &rule : rules) {
        if (rule.count > 0)
            return std::nullopt;
        const int interval = std::max<int>(rule.interval, 1);
        years = std::lcm(years, rule.freq == ICAL_YEARLY_RECURRENCE ? interval : interval / std::gcd(interval, 12));
        if (years > LongestCycle)
            return std::nullopt;
    }
    return years;
}

// The start of a part moved on by whole cycles of its rules to the latest
// year before `firstYear` (and before the rules end) where its day is one:
// the rules give the same instants from there on.
icaltimetype startAgain(const icaltimetype &start, const std::vector<icalrecurrencetype> &rules, int firstYear)
{
    const std::optional<int> cycle = cycleYears(rules);
    int latest = firstYear - 1;
    for (const icalrecurrencetype &rule : rules)
        if (!icaltime_is_null_time(rule.until))
            latest = std::min(latest, rule.until.year - 1);
    if (rules.empty() || !cycle || latest <= start.year)
        return start;
    int year = start.year + (latest - start.year) / *cycle * *cycle;
    while (year > start.year && !QDate::isValid(year, start.month, start.day))
        year -= *cycle;
    icaltimetype moved = start;
    moved.year = year;
    return moved;
}

// The changes of offset a part brings from its start, its rules' counted:
// none when it cannot be read through.
std::optional<qint64> partOnsets(icalcomponent *part, int firstYear)
{
    icalproperty *startProperty = icalcomponent_get_first_property(part, ICAL_DTSTART_PROPERTY);
    icaltimetype start = startProperty ? icalproperty_get_dtstart(startProperty) : icaltime_null_time();
    if (!isCalendarDay(start))
        return std::nullopt;
    const std::vector<icalrecurrencetype> rules = rulesOf(part);
    if (const icaltimetype again = startAgain(start, rules, firstYear); again.year != start.year) {
        icalproperty_set_dtstart(startProperty, again);
        start = again;
    }
    qint64 onsets = 1 + icalcomponent_count_properties(part, ICAL_RDATE_PROPERTY);
    for (const icalrecurrencetype &rule : rules) {
        if (rule.freq != ICAL_MONTHLY_RECURRENCE && rule.freq != ICAL_YEARLY_RECURRENCE)
            return std::nullopt;
        const int early = instancesUntil(rule, start, start.year + YearsWalked, MostInstancesWalked);
        if (early == 0 || early > MostInstancesWalked)
            return std::nullopt;
        // As many in each run of the years walked as in the first.
        const int lastYear = icaltime_is_null_time(rule.until) ? LastYearExpanded
                                                               : std::min(LastYearExpanded, rule.until.year);
        const qint64 runs = (std::max(lastYear - start.year + 1, 1) + YearsWalked) / (YearsWalked + 1);
        const qint64 instances = qint64(early) * runs;
        onsets += rule.count > 0 ? std::min<qint64>(rule.count, instances) : instances;
    }
    return onsets;
}

} // namespace

bool ZoneDefinitionCheck::admit(icalcomponent *zone, int firstYear)
{
    firstYear = std::max(firstYear, EarliestYearKept);
    qint64 onsets = 0;
    for (icalcomponent *part = icalcomponent_get_first_component(zone, ICAL_ANY_COMPONENT); part;
         part = icalcomponent_get_next_component(zone, ICAL_ANY_COMPONENT)) {
        const icalcomponent_kind kind = icalcomponent_isa(part);
        if (kind != ICAL_XSTANDARD_COMPONENT && kind != ICAL_XDAYLIGHT_COMPONENT)
            continue;
        const std::optional<qint64> brought = partOnsets(part, firstYear);
        if (!brought)
            return false;
        onsets += *brought;
    }
    if (onsets > MostOnsetsOfZone || onsets > m_onsetsLeft)
        return false;
    m_onsetsLeft -= onsets;
    return true;
}
