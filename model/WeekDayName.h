#pragma once

#include "model/IntervalName.h"

// The calendar's name for a week day (index 0 = Sunday).
class WeekDayName : public IntervalName
{
protected:
    const char *renameActionNameKey() const override { return "WeekDayNameChangeNameActionName"; }
};
