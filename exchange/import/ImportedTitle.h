#pragma once

#include <QString>

// The title an import gives an event. Ten thousand characters fill more
// than a page of letter paper in 6-point type, which no cell, bar or event
// box of any page shows: a longer title (a file of a few megabytes can give
// one of millions, which every drawing of its month would lay out whole) is
// cut there, and the import tells which.
namespace ImportedTitle {

inline constexpr qsizetype Longest = 10000;

// Cuts `title` to Longest characters, never inside a character written as
// two; true when it was cut.
bool cut(QString &title);

} // namespace ImportedTitle
