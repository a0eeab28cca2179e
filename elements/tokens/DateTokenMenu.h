#pragma once

#include "elements/tokens/TokenMenu.h"

#include <optional>

class OVDateToken;

// The pop-up menu of a date token, by its part: the forms of the part, each
// titled with its own text for 1 January of this year (the year menu with
// this year), the current form checked; months and week days also offer the
// calendar's custom names and their editor, years which year to show.
class DateTokenMenu
{
public:
    // Nothing for a part outside the tables.
    static std::optional<TokenMenu> menuForToken(const OVDateToken &token);
};
