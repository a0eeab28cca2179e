#pragma once

#include "elements/tokens/KWToken.h"

#include <QVariantMap>

#include <optional>

class OVDateToken;

// Works out a date token's text from its part and form and the parameters
// (TokenConstants.h):
// - the date shown is the date parameter; without one it is now, or, for the
//   user interface, 1 January of this year at 08:00, so every lozenge shows a
//   steady sample;
// - names of the system forms (%B %b %A %a) come from the default locale, in
//   their stand-alone grammatical form since a token is a title word of its own;
// - custom names come from the calendar parameter, else from the inspectors'
//   active calendar; for the user interface a missing custom name shows a
//   placeholder, and other forms may be decorated so the forms can be told
//   apart (texts in "OVStrings");
// - a year shows the next or the prior year by the flags, or the range of years
//   from the calendar parameter's start to its end (or from the date to a year
//   later without one); years are never decorated.
// A part or form outside the tables has no text.
class DateTokenText
{
public:
    // `token` gives the flags (none: 0), which the flags parameter overrides.
    static std::optional<QString> stringValueForType(int type, int subtype, const QVariantMap &params, TokenTextFor use,
                                                     const OVDateToken *token);
};
