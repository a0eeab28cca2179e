#pragma once

#include "model/IntervalName.h"

// The calendar's name for a month (index 0 = January).
class MonthName : public IntervalName
{
protected:
    const char *renameActionNameKey() const override { return "MonthNameChangeNameActionName"; }
};
