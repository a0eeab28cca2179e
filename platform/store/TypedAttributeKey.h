#pragma once

#include "platform/store/AttributeDescription.h"
#include "platform/store/AttributeKey.h"
#include "platform/values/CalendarDate.h"

#include <QByteArray>
#include <QString>
#include <QVariant>

#include <optional>

// How a C++ value is held in an attribute of the model: which attribute types
// may hold it, how a stored value reads back, and whether a missing value
// reads as the model's default (every type but std::optional, which reads a
// missing value as nothing). Only the types below are attribute values.
template<class T>
struct AttributeValue;

template<>
struct AttributeValue<bool>
{
    static bool holdsType(AttributeType type) { return type == AttributeType::Bool; }
    static bool read(const QVariant &value) { return value.toBool(); }
    static QVariant stored(bool value) { return value; }
};

template<>
struct AttributeValue<int>
{
    static bool holdsType(AttributeType type) { return type == AttributeType::Int16 || type == AttributeType::Int32; }
    static int read(const QVariant &value) { return value.toInt(); }
    static QVariant stored(int value) { return value; }
};

template<>
struct AttributeValue<qint64>
{
    static bool holdsType(AttributeType type) { return type == AttributeType::Int64; }
    static qint64 read(const QVariant &value) { return value.toLongLong(); }
    static QVariant stored(qint64 value) { return value; }
};

template<>
struct AttributeValue<float>
{
    static bool holdsType(AttributeType type) { return type == AttributeType::Float; }
    static float read(const QVariant &value) { return value.toFloat(); }
    static QVariant stored(float value) { return value; }
};

template<>
struct AttributeValue<double>
{
    static bool holdsType(AttributeType type) { return type == AttributeType::Double; }
    static double read(const QVariant &value) { return value.toDouble(); }
    static QVariant stored(double value) { return value; }
};

// A null string or null data stores no value.
template<>
struct AttributeValue<QString>
{
    static bool holdsType(AttributeType type) { return type == AttributeType::String; }
    static QString read(const QVariant &value) { return value.toString(); }
    static QVariant stored(const QString &value) { return value; }
};

template<>
struct AttributeValue<QByteArray>
{
    static bool holdsType(AttributeType type) { return type == AttributeType::Data; }
    static QByteArray read(const QVariant &value) { return value.toByteArray(); }
    static QVariant stored(const QByteArray &value) { return value; }
};

// A null date stores no value.
template<>
struct AttributeValue<CalendarDate>
{
    static bool holdsType(AttributeType type) { return type == AttributeType::Date; }
    static CalendarDate read(const QVariant &value) { return value.value<CalendarDate>(); }
    static QVariant stored(const CalendarDate &value) { return QVariant::fromValue(value); }
};

template<>
struct AttributeValue<std::optional<int>>
{
    static constexpr bool readsMissingAsNothing = true;
    static bool holdsType(AttributeType type) { return AttributeValue<int>::holdsType(type); }
    static std::optional<int> read(const QVariant &value)
    {
        return value.isValid() ? std::optional<int>(value.toInt()) : std::nullopt;
    }
    static QVariant stored(std::optional<int> value) { return value ? QVariant(*value) : QVariant(); }
};

template<class T>
concept ReadsMissingAsNothing = AttributeValue<T>::readsMissingAsNothing;

// A resolved key that also names the C++ type of its attribute's value, for
// ManagedObject::value() and setValue().
template<class T>
class TypedAttributeKey : public AttributeKey
{
public:
    using Value = T;
    using AttributeKey::AttributeKey;
};
