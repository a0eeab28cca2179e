#pragma once

// The numbers of a date token's parts and forms. They are stored in
// documents: never renumber them.

inline constexpr int DateTokenMonthDayType = 0;
inline constexpr int DateTokenMonthType = 1;
inline constexpr int DateTokenWeekDayType = 2;
inline constexpr int DateTokenYearType = 3;

// Day of the month.
inline constexpr int DateTokenMonthDaySingleDigitSubtype = 0; // 1 ... 31
inline constexpr int DateTokenMonthDayMultiDigitSubtype = 1;  // 01 ... 31

// Month.
inline constexpr int DateTokenMonthNameSubtype = 0;
inline constexpr int DateTokenMonthAbbreviatedNameSubtype = 1;
inline constexpr int DateTokenMonthSingleDigitSubtype = 2; // " 1" ... "12"
inline constexpr int DateTokenMonthMultiDigitSubtype = 3;  // "01" ... "12"
inline constexpr int DateTokenMonthCustomNameSubtype = 4;
inline constexpr int DateTokenMonthSingleCharCustomNameSubtype = 5;
inline constexpr int DateTokenMonthThreeCharCustomNameSubtype = 6;
inline constexpr int DateTokenMonthSingleCharNameSubtype = 7; // first letter of the abbreviated name

// Week day.
inline constexpr int DateTokenWeekDayNameSubtype = 0;
inline constexpr int DateTokenWeekDayAbbreviatedNameSubtype = 1;
inline constexpr int DateTokenWeekDayCustomNameSubtype = 2;
inline constexpr int DateTokenWeekDaySingleCharCustomNameSubtype = 3;
inline constexpr int DateTokenWeekDayThreeCharCustomNameSubtype = 4;
inline constexpr int DateTokenWeekDaySingleCharNameSubtype = 5; // first letter of the abbreviated name

// Year.
inline constexpr int DateTokenYearFourDigitSubtype = 0;
inline constexpr int DateTokenYearTwoDigitSubtype = 1;

// Bits of a year token's typeFlags: which year it shows. Next wins over prior.
inline constexpr unsigned DateTokenNextYearFlag = 1;
inline constexpr unsigned DateTokenPriorYearFlag = 2;
inline constexpr unsigned DateTokenCalendarRangeFlag = 4;
inline constexpr unsigned DateTokenYearDisplayFlags = DateTokenNextYearFlag | DateTokenPriorYearFlag | DateTokenCalendarRangeFlag;
