#pragma once

// A century of days. No calendar runs longer, so a span past it is damaged,
// and no series has more days in its calendar than a daily one over it:
// working through more would only use up time and memory.
inline constexpr int CenturyOfDays = 36600;
