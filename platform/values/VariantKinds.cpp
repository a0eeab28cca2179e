/*
 * Tells QVariants apart by the type they carry, not by what they could convert to: a string "5" is
 * neither integer nor real.
 */
#include "platform/values/VariantKinds.h"

bool isNullVariant(const QVariant &value)
{
    // A null QString still makes a valid variant, so it does not count as null here.
    return !value.isValid() || value.metaType() == QMetaType::fromType<std::nullptr_t>();
}

bool isIntegerVariant(const QVariant &value)
{
    switch (value.typeId()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Long:
    case QMetaType::ULong:
        return true;
    default:
        return false;
    }
}

bool isRealVariant(const QVariant &value)
{
    return value.typeId() == QMetaType::Double || value.typeId() == QMetaType::Float;
}
