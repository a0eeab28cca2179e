#pragma once

#include <QVariant>

#include <optional>

// How converters read the numbers they are given.

// A number (or a string holding one) as a single-precision value; nothing
// for nothing and for anything else.
std::optional<float> floatValue(const QVariant &value);

// A number (or a string holding one) as an integer, a fraction cut off;
// nothing for nothing and for anything else.
std::optional<qint64> integerValue(const QVariant &value);
