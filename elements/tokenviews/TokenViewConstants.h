#pragma once

#include <QString>

// The binding of an inspector's title field to the title it edits.
inline const QString InspectorTokenAttributedStringBinding = QStringLiteral("attributedString");

// Tags of the "InsertDateElement" submenu's items.
inline constexpr int InsertWeekDayTag = 1;
inline constexpr int InsertMonthDayTag = 2;
inline constexpr int InsertMonthTag = 3;
inline constexpr int InsertYearTag = 4;
inline constexpr int InsertYearRangeTag = 104;
