#pragma once

#include "platform/store/AttributeDescription.h"

#include <QString>
#include <QStringView>
#include <QVariant>

// The text form of attribute values, shared by the model description (default
// values) and the document store. Every form is lossless: reals are written
// with enough digits to read back the same bits.
class StoreValueCodec
{
public:
    static QString typeName(AttributeType type);
    static bool typeFromName(QStringView name, AttributeType *type);

    // Text that needs no escaping in XML character data; `base64` is set when
    // a string holds characters that XML cannot carry (or would normalise).
    static QString encode(AttributeType type, const QVariant &value, bool *base64);
    // A null QVariant when `text` is not a valid value of the type; only
    // strings and data come as base64.
    static QVariant decode(AttributeType type, QStringView text, bool base64 = false);

    // Turns `value` into the type's own representation (an int32 attribute
    // holds an int, whatever integer type was given); false when the value
    // cannot be held by the type. An invalid QVariant (no value) always fits;
    // a null string, data or date becomes one.
    static bool normalize(AttributeType type, QVariant &value);
};
