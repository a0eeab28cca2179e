#pragma once

#include <QStringView>

#include <compare>

// The order of names people expect in lists of files, titles and templates:
// letters compared without regard to case, and each run of decimal digits
// compared by the number it spells, so "Week 9" comes before "week 10".
//
// - Letters are compared after simple case folding, character by character
//   (whole code points, so characters beyond the basic plane order by code).
// - A digit run is a run of characters with a decimal digit value, of any
//   script; runs are compared by value without converting them, so runs too
//   long for any integer still order right. Leading zeros do not count:
//   "007" and "7" are equivalent.
// - A digit run against a non-digit compares as the digit character.
// - Strings that differ only in case or leading zeros are equivalent.
std::weak_ordering caseInsensitiveNumericCompare(QStringView left, QStringView right);
