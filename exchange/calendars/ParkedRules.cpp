/*
 * Swaps the values of a component's RRULE properties between libical's recurrence form and text,
 * leaving the properties themselves in place. park() goes to text once every rule has read back
 * the same; an Unparked guard restores the rules for its scope and returns them to text at its
 * end. The guard must be given park()'s result, as it does not look at the kind of the values
 * itself.
 */
#include "exchange/calendars/ParkedRules.h"

#include "exchange/calendars/LibicalOwned.h"

#include <cstring>
#include <vector>

namespace {

bool sameRule(const icalrecurrencetype &first, const icalrecurrencetype &second)
{
    // A calendar system is named by a string of its own in each; the rest
    // is plain values, set whole (unused places included) by the reading.
    return !first.rscale && !second.rscale && std::memcmp(&first, &second, sizeof first) == 0;
}

// The property owns its value: setting a new one frees the old, so pointers taken from it earlier
// are dead.
void holdAsText(icalproperty *rule, const char *text)
{
    icalproperty_set_value(rule, icalvalue_new_x(text));
}

} // namespace

bool ParkedRules::park(icalcomponent *component)
{
    // Texts are gathered first and set only after all rules have passed, so an early false leaves
    // the component unchanged.
    std::vector<std::pair<icalproperty *, OwnedBuffer>> texts;
    for (icalproperty *rule = icalcomponent_get_first_property(component, ICAL_RRULE_PROPERTY); rule;
         rule = icalcomponent_get_next_property(component, ICAL_RRULE_PROPERTY)) {
        const icalvalue *value = icalproperty_get_value(rule);
        if (!value || icalvalue_isa(value) != ICAL_RECUR_VALUE)
            return false;
        OwnedBuffer text(icalvalue_as_ical_string_r(value));
        if (!text || !sameRule(icalvalue_get_recur(value), OwnedRecurrence(text.get()).rule()))
            return false;
        texts.emplace_back(rule, std::move(text));
    }
    for (const auto &[rule, text] : texts)
        holdAsText(rule, text.get());
    // A component without rules counts as not parked.
    return !texts.empty();
}

ParkedRules::Unparked::Unparked(icalcomponent *component, bool parked)
    : m_component(component)
    , m_parked(parked)
{
    if (!m_parked)
        return;
    for (icalproperty *rule = icalcomponent_get_first_property(component, ICAL_RRULE_PROPERTY); rule;
         rule = icalcomponent_get_next_property(component, ICAL_RRULE_PROPERTY)) {
        const OwnedRecurrence read(icalvalue_get_x(icalproperty_get_value(rule)));
        icalproperty_set_value(rule, icalvalue_new_recur(read.rule()));
    }
}

ParkedRules::Unparked::~Unparked()
{
    if (!m_parked)
        return;
    // The text is made anew from the rules, so a change made to them under the guard is kept.
    for (icalproperty *rule = icalcomponent_get_first_property(m_component, ICAL_RRULE_PROPERTY); rule;
         rule = icalcomponent_get_next_property(m_component, ICAL_RRULE_PROPERTY)) {
        const OwnedBuffer text(icalvalue_as_ical_string_r(icalproperty_get_value(rule)));
        holdAsText(rule, text.get());
    }
}
