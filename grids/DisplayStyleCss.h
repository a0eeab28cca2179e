#pragma once

#include <QString>

class DisplayStyle;

// The CSS declarations of a day cell of the web export's month table: its
// frame (a hidden border keeping a rectangular cell's size, a solid one for a
// rounded rectangle; other shapes have no CSS form) and its background
// colour. Empty for a style with neither. The text goes into a published
// page's style attribute, so it is made only of numbers and "#RRGGBB" colours
// the program writes itself: a frame that is no positive number is left out,
// and a colour HTML cannot show is "transparent".
QString cssRepOfShape(const DisplayStyle &style);
