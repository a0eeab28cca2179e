#pragma once

#include <QVariant>

#include <optional>
#include <type_traits>

class AttributedString;
class CalendarDate;
class PrintInfo;
class QColor;
class QFont;

// What a key of a dictionary form (pasteboard, template, appearance) may hold.
// Dictionaries come from outside the document, so each value is checked
// against its key's kind before any setter sees it.
enum class CopyKeyKind {
    Bool,
    Int32,
    Float,
    Double,
    String,
    Date,            // a CalendarDate
    ColorData,       // an archived QColor
    FontData,        // an archived QFont
    AttributedData,  // an archived AttributedString
    PrintInfoData,   // an archived PrintInfo
};

// The largest magnitude a number of a dictionary form may have. Every value
// kept as a number (positions, sizes, offsets, angles, counts) stays far
// below it; far larger ones would overflow the whole-pixel arithmetic of
// drawing a zoomed page.
inline constexpr double MaxCopiedNumberMagnitude = 1e6;

// Brings an acceptable value to the form its setter takes (a bool, an int, a
// float, ...) and answers true; false for a value of the wrong type, out of
// range (beyond MaxCopiedNumberMagnitude for numbers), not finite or not
// decoding to what the key names. A null value
// (invalid QVariant or nullptr) stands for "no value" and is accepted for
// every kind except dates, which an event cannot do without.
bool acceptCopyValue(CopyKeyKind kind, QVariant &value);

// The kind of a copied attribute by the C++ type of its value; none for
// values a dictionary cannot carry as they are.
template<class T>
constexpr std::optional<CopyKeyKind> copyKeyKindOf()
{
    if constexpr (std::is_same_v<T, bool>)
        return CopyKeyKind::Bool;
    else if constexpr (std::is_same_v<T, int> || std::is_same_v<T, std::optional<int>>)
        return CopyKeyKind::Int32;
    else if constexpr (std::is_same_v<T, float>)
        return CopyKeyKind::Float;
    else if constexpr (std::is_same_v<T, double>)
        return CopyKeyKind::Double;
    else if constexpr (std::is_same_v<T, QString>)
        return CopyKeyKind::String;
    else if constexpr (std::is_same_v<T, CalendarDate>)
        return CopyKeyKind::Date;
    else if constexpr (std::is_same_v<T, QColor>)
        return CopyKeyKind::ColorData;
    else if constexpr (std::is_same_v<T, QFont>)
        return CopyKeyKind::FontData;
    else if constexpr (std::is_same_v<T, AttributedString>)
        return CopyKeyKind::AttributedData;
    else if constexpr (std::is_same_v<T, PrintInfo>)
        return CopyKeyKind::PrintInfoData;
    else
        return std::nullopt;
}
