#pragma once

#include "elements/tokens/KWToken.h"

#include <QVariantMap>

// The archived form of a token: its class name under "class" beside the
// class's own fields. Reading makes only the token classes listed in
// TokenArchive.cpp, and each checks its fields strictly, so an archive from
// outside can never make any other object.
class TokenArchive
{
public:
    static QVariantMap archive(const KWToken &token);
    // Null with a message in `error` for an unknown class or bad fields.
    static KWTokenPointer unarchive(const QVariant &value, QString *error);
    // A new token of the same class and values; null (logged) for a class
    // this table does not list.
    static KWTokenPointer copyOfToken(const KWToken &token);
};
