#pragma once

#include "platform/store/AttributeDescription.h"

#include <QByteArrayView>
#include <QString>
#include <QStringView>
#include <QVariant>

#include <optional>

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
    // The same of a file's UTF-8 bytes in the spellings a store writes of
    // flags, integers (plain digits) and data, read without making UTF-16
    // of them first; nothing for any other text, which decode() reads.
    static std::optional<QVariant> decodePlain(AttributeType type, QByteArrayView utf8, bool base64);
    // A file's base64 text decoded into `bytes`, in the room it has when
    // that is enough (for a reader decoding one value after another into
    // the same array); false when the text is not base64.
    static bool decodeBase64(QByteArrayView utf8, QByteArray &bytes);

    // Turns `value` into the type's own representation (an int32 attribute
    // holds an int, whatever integer type was given); false when the value
    // cannot be held by the type. An invalid QVariant (no value) always fits;
    // a null string, data or date becomes one.
    static bool normalize(AttributeType type, QVariant &value);
};
