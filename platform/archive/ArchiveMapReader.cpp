#include "platform/archive/ArchiveMapReader.h"

#include "platform/archive/ArchiveFormat.h"

#include <algorithm>
#include <cmath>

ArchiveMapReader::ArchiveMapReader(const QCborValue &value, const QString &what)
    : m_what(what)
{
    if (!value.isMap())
        failArchive(QStringLiteral("%1: expected a map").arg(what));
    m_map = value.toMap();
    checkKeys(m_map, what);
}

void ArchiveMapReader::checkKeys(const QCborMap &map, const QString &what)
{
    QList<QString> keys;
    keys.reserve(map.size());
    for (auto it = map.constBegin(); it != map.constEnd(); ++it) {
        if (!it.key().isString())
            failArchive(QStringLiteral("%1: a key is not a string").arg(what));
        keys.append(it.key().toString());
    }
    std::sort(keys.begin(), keys.end());
    const auto duplicate = std::adjacent_find(keys.cbegin(), keys.cend());
    if (duplicate != keys.cend())
        failArchive(QStringLiteral("%1: key \"%2\" appears twice").arg(what, *duplicate));
}

bool ArchiveMapReader::has(const QString &key) const
{
    return m_map.contains(key);
}

void ArchiveMapReader::failField(const QString &key, const QString &problem) const
{
    failArchive(QStringLiteral("%1: field \"%2\" %3").arg(m_what, key, problem));
}

QCborValue ArchiveMapReader::value(const QString &key)
{
    if (!has(key))
        failField(key, QStringLiteral("is missing"));
    m_read.insert(key);
    return m_map.value(key);
}

std::optional<QCborValue> ArchiveMapReader::optionalValue(const QString &key)
{
    if (!has(key))
        return std::nullopt;
    return value(key);
}

QString ArchiveMapReader::string(const QString &key)
{
    const QCborValue field = value(key);
    if (!field.isString())
        failField(key, QStringLiteral("is not a string"));
    return field.toString();
}

bool ArchiveMapReader::boolean(const QString &key)
{
    const QCborValue field = value(key);
    if (!field.isBool())
        failField(key, QStringLiteral("is not a boolean"));
    return field.toBool();
}

qint64 ArchiveMapReader::integer(const QString &key, qint64 min, qint64 max)
{
    const QCborValue field = value(key);
    if (!field.isInteger())
        failField(key, QStringLiteral("is not an integer"));
    const qint64 number = field.toInteger();
    if (number < min || number > max)
        failField(key, QStringLiteral("is out of range"));
    return number;
}

double ArchiveMapReader::real(const QString &key, double min, double max)
{
    const QCborValue field = value(key);
    if (!field.isDouble())
        failField(key, QStringLiteral("is not a real number"));
    const double number = field.toDouble();
    if (!std::isfinite(number) || number < min || number > max)
        failField(key, QStringLiteral("is out of range"));
    return number;
}

void ArchiveMapReader::finish() const
{
    for (auto it = m_map.constBegin(); it != m_map.constEnd(); ++it) {
        if (!m_read.contains(it.key().toString()))
            failField(it.key().toString(), QStringLiteral("is not known"));
    }
}
