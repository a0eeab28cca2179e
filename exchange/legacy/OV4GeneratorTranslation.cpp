/*
 * Turns the step of an old repeat generator into a frequency and interval of the current rule
 * model. A generator with constraints is mapped by its kind, one without by the years, months and
 * days of its step; both paths fill the same rule, which then gets its end and loses its count. A
 * step that fits no branch leaves the frequency unset, so callers must expect a rule that does not
 * repeat.
 */
#include "exchange/legacy/OV4GeneratorTranslation.h"

#include "exchange/legacy/readers/OV4Event.h"
#include "model/ModelConstants.h"

namespace {

constexpr int DaysInWeek = 7;
constexpr int MonthsInYear = 12;

void setFrequency(RecurrenceRule &rule, const QString &frequency, std::optional<int> interval = std::nullopt)
{
    rule.setFrequency(frequency);
    rule.setInterval(interval);
}

// An interval given only when it is above one; the rule's default otherwise.
std::optional<int> aboveOne(int value)
{
    return value > 1 ? std::optional<int>(value) : std::nullopt;
}

void populateConstrained(RecurrenceRule &rule, const OV4Generator &generator)
{
    // A missing step reads as a default one, so the kind alone can still choose the frequency.
    const OV4Duration step = generator.Interval.value_or(OV4Duration());
    switch (generator.eRepeats) {
    case OV4Generator::Weekly:
        setFrequency(rule, WeeklyFreq, 1);
        break;
    case OV4Generator::Monthly:
        if (step.days != 0)
            break;
        // Twelve months with no years become yearly with interval 1, two years yearly with
        // interval 2, three months monthly with interval 3.
        if (step.months == MonthsInYear || step.years != 0)
            setFrequency(rule, YearlyFreq, aboveOne(step.years).value_or(1));
        else
            setFrequency(rule, MonthlyFreq, aboveOne(step.months).value_or(1));
        break;
    case OV4Generator::SpecificMonths:
        setFrequency(rule, YearlyFreq, step.years > 0 ? step.years : 1);
        break;
    default:
        break;
    }
}

void populateStepped(RecurrenceRule &rule, const OV4Generator &generator)
{
    if (!generator.Interval)
        return;
    const OV4Duration &step = *generator.Interval;
    if (step.days != 0 && step.years == 0 && step.months == 0) {
        // Whole weeks become weekly: 14 days give interval 2, while 10 days stay daily with
        // interval 10.
        if (step.days % DaysInWeek == 0)
            setFrequency(rule, WeeklyFreq, step.days >= DaysInWeek ? std::optional<int>(step.days / DaysInWeek)
                                                                   : std::nullopt);
        else
            setFrequency(rule, DailyFreq, step.days);
    } else if (step.days != 0) {
        const std::optional<int> totalDays = step.totalDays();
        // Without a positive total the rule keeps no frequency, as there is no daily interval to
        // give it.
        if (totalDays && *totalDays > 0)
            setFrequency(rule, DailyFreq, *totalDays);
    } else if (step.months != 0 && step.months != MonthsInYear && step.years == 0) {
        setFrequency(rule, MonthlyFreq, aboveOne(step.months));
    } else if (step.months == MonthsInYear || step.years != 0) {
        setFrequency(rule, YearlyFreq, aboveOne(step.years));
    }
}

} // namespace

RecurrenceRule populateRecurrence(const OV4Generator &generator)
{
    RecurrenceRule rule;
    if (generator.hasConstraints)
        populateConstrained(rule, generator);
    else
        populateStepped(rule, generator);
    rule.setUntil(generator.EndOfRange);
    // The old files' count of 0 meant no count; ours would mean no further
    // occurrences.
    rule.setCount(std::nullopt);
    return rule;
}

std::optional<RecurrenceRule> populateRecurrence(const OV4Event &event)
{
    // A rule without a frequency, not none: none is kept for events that no single rule can stand
    // for.
    if (event.iterators.isEmpty())
        return RecurrenceRule();
    if (event.iterators.size() > 1)
        return std::nullopt;
    return populateRecurrence(event.iterators.constFirst());
}
