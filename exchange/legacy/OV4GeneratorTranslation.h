#pragma once

#include "model/RecurrenceRule.h"

#include <optional>

struct OV4Event;
struct OV4Generator;

// The recurrence rule of the current model that an old repeat generator
// stands for, by the old program's own mapping of its steps: a length of
// days alone is daily or weekly, months alone monthly, twelve months or
// years yearly, a mix of days with months or years daily by the days it
// covers. Constrained generators repeat weekly, monthly or yearly by their
// kind. The rule ends on the generator's range end and has no count.
RecurrenceRule populateRecurrence(const OV4Generator &generator);

// An event without generators gives a rule that does not repeat; one with
// more than one has no single rule (none).
std::optional<RecurrenceRule> populateRecurrence(const OV4Event &event);
