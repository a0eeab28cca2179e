#pragma once

#include <QString>
#include <QVariant>

#include <optional>

// How the panels' fields write and read lengths and angles. A parse answers
// nothing for text that is no such value, which the field then refuses.

// A length in points, in the display unit ("UnitsVT" shows it there).
QString formatLength(const QVariant &value);
std::optional<QVariant> parseLength(const QString &text);
// A length of nothing or less is no size.
std::optional<QVariant> parseExtent(const QString &text);
// A length of nothing or more (a frame, a blur).
std::optional<QVariant> parseNonNegativeLength(const QString &text);

// Degrees with one decimal and the degree sign; read in the user's form or
// the C form, with or without the sign.
QString formatAngle(const QVariant &value);
std::optional<QVariant> parseAngle(const QString &text);
