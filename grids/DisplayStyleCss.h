#pragma once

#include <QString>

class DisplayStyle;

// The CSS declarations of a day cell of the web export's month table: its
// frame (a hidden border keeping a rectangular cell's size, a solid one for a
// rounded rectangle; other shapes have no CSS form) and its background
// colour, from the same fragments as a page element's. Empty for a style
// with neither. It goes into a published page, so only values CSS takes get
// there: a frame that is no positive number is left out, a frame colour HTML
// cannot show leaves the border hidden, and such a fill colour no background.
QString cssRepOfShape(const DisplayStyle &style);
