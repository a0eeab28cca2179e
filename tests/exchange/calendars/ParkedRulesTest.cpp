/*
 * Checks that recurrence rules put aside as text come back unchanged. Each case is parsed by
 * libical into an event, and its rules are written out once before parking, as the measure for
 * everything after. The series is then parked and read twice through an Unparked, which makes the
 * rules readable for as long as it lives. Whether a rule is parked shows in the kind of its value,
 * so the test looks at that before, during and after each reading.
 */
#include "exchange/calendars/LibicalOwned.h"
#include "exchange/calendars/ParkedRules.h"

#include <gtest/gtest.h>
#include <libical/ical.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

struct ParkingCase
{
    const char *name;
    std::vector<std::string> rules;
    // What park() is to return, for the series as a whole: one rule with an RSCALE keeps a plain
    // FREQ=DAILY beside it from being parked too.
    bool parked;
};

OwnedComponent seriesWith(const std::vector<std::string> &rules)
{
    std::string text = "BEGIN:VEVENT\r\nUID:parked\r\nDTSTART:20260302T090000\r\n";
    for (const std::string &rule : rules)
        text += "RRULE:" + rule + "\r\n";
    return OwnedComponent(icalcomponent_new_from_string((text + "END:VEVENT\r\n").c_str()));
}

// The properties are gathered before a caller looks at them, because libical walks a component
// with a single cursor kept in the component itself. The pointers stay the component's own.
std::vector<icalproperty *> rulesOf(icalcomponent *component)
{
    std::vector<icalproperty *> rules;
    for (icalproperty *rule = icalcomponent_get_first_property(component, ICAL_RRULE_PROPERTY); rule;
         rule = icalcomponent_get_next_property(component, ICAL_RRULE_PROPERTY))
        rules.push_back(rule);
    return rules;
}

// A parked rule has an X value in its RRULE property, where a readable one has a recurrence value.
bool heldAsText(icalproperty *rule)
{
    return icalvalue_isa(icalproperty_get_value(rule)) == ICAL_X_VALUE;
}

// libical takes the rule by a pointer that is not const, hence the cast. The text is a buffer of
// the caller's, to be freed here; a rule that cannot be written gives an empty string.
std::string writtenRule(const icalrecurrencetype &rule)
{
    char *text = icalrecurrencetype_as_string_r(const_cast<icalrecurrencetype *>(&rule));
    std::string copy = text ? text : "";
    icalmemory_free_buffer(text);
    return copy;
}

} // namespace

// A kept series reads as the very rules it was written with, each time it
// is read, whether its rules could be held as text meanwhile or not.
TEST(ParkedRules, ASeriesReadsTheRulesItWasWrittenWith)
{
    const std::vector<ParkingCase> cases{
        {"weekly on weekdays to a day", {"FREQ=WEEKLY;BYDAY=MO,WE,FR;UNTIL=20260412"}, true},
        {"monthly, last weekday", {"FREQ=MONTHLY;BYDAY=MO,TU,WE,TH,FR;BYSETPOS=-1"}, true},
        {"to an instant in UTC, Sunday weeks", {"FREQ=WEEKLY;INTERVAL=2;WKST=SU;BYDAY=TU,TH;UNTIL=20261231T225959Z"}, true},
        {"yearly by week and year day", {"FREQ=YEARLY;BYWEEKNO=20,-1;BYYEARDAY=1,100,-1;COUNT=9"}, true},
        {"positions and months", {"FREQ=YEARLY;BYMONTH=1,4,7,10;BYDAY=2TU,-1FR;BYMONTHDAY=1,15,-1"}, true},
        {"hourly by minutes", {"FREQ=HOURLY;BYHOUR=9,17;BYMINUTE=0,30;BYSECOND=15"}, true},
        {"two rules", {"FREQ=WEEKLY;BYDAY=MO;COUNT=3", "FREQ=WEEKLY;BYDAY=FR;COUNT=3"}, true},
        {"another calendar system", {"RSCALE=HEBREW;FREQ=YEARLY;BYMONTH=5L"}, false},
        {"one of two rules of another calendar system", {"FREQ=DAILY", "RSCALE=GREGORIAN;FREQ=YEARLY"}, false},
    };
    for (const ParkingCase &each : cases) {
        SCOPED_TRACE(each.name);
        const OwnedComponent series = seriesWith(each.rules);
        ASSERT_TRUE(series);
        // The measure is libical's own writing of the rules, not the case's text, so a different
        // order of parts, or a default left out, does not count as a change.
        std::vector<std::string> written;
        for (icalproperty *rule : rulesOf(series.get()))
            written.push_back(writtenRule(icalproperty_get_rrule(rule)));
        // A rule the parser had turned down would be missing here, and the comparisons below would
        // then pass on too few rules.
        ASSERT_EQ(written.size(), each.rules.size());

        const bool parked = ParkedRules::park(series.get());
        EXPECT_EQ(parked, each.parked);
        for (icalproperty *rule : rulesOf(series.get()))
            EXPECT_EQ(heldAsText(rule), each.parked);
        // The second reading shows that the first one's end left the series fit to be read again.
        for (int reading = 0; reading < 2; ++reading) {
            // It is told what park() returned, so a series never parked goes through the same
            // steps. Its scope ends with each round, before the check that the rules are held as
            // they were.
            const ParkedRules::Unparked unparked(series.get(), parked);
            std::vector<std::string> read;
            for (icalproperty *rule : rulesOf(series.get())) {
                EXPECT_FALSE(heldAsText(rule));
                read.push_back(writtenRule(icalproperty_get_rrule(rule)));
            }
            EXPECT_EQ(read, written);
        }
        for (icalproperty *rule : rulesOf(series.get()))
            EXPECT_EQ(heldAsText(rule), each.parked);
    }
}
