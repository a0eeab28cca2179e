#pragma once

#include <QVariant>

// Kind tests for values that come from outside (pasted, template and
// appearance dictionaries, property lists): such values are checked before
// any setter sees them.

// "No value": an invalid QVariant, or one holding nullptr (a dictionary's
// null entry).
bool isNullVariant(const QVariant &value);

// Any of the integer types a QVariant can carry; bools and reals are not.
bool isIntegerVariant(const QVariant &value);

bool isRealVariant(const QVariant &value);
