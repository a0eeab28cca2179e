#pragma once

#include <QtGlobal>

// DejaVu Sans, the font the tests that measure text count on: how far it
// reaches above and below the baseline, and how tall its capitals and digits
// are, each a fraction of the font's size. A 12-point line is
// 12 x (0.928 + 0.236) points tall on a page.
inline constexpr qreal DejaVuSansAscent = 0.928;
inline constexpr qreal DejaVuSansDescent = 0.236;
inline constexpr qreal DejaVuSansCapHeight = 0.729;
