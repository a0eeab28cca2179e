#include "platform/settings/UserSettings.h"

#include "platform/PlatformLog.h"
#include "platform/archive/Archive.h"


#include <algorithm>
#include <cmath>

namespace {

bool isNumber(const QVariant &value)
{
    switch (value.typeId()) {
    case QMetaType::Bool:
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::Double:
        return true;
    default:
        return false;
    }
}

// Strings count as true when they read like it ("YES", "true", a non-zero number).
bool stringIsTrue(const QString &text)
{
    const QString trimmed = text.trimmed();
    if (trimmed.compare(QLatin1String("yes"), Qt::CaseInsensitive) == 0 || trimmed.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0)
        return true;
    return trimmed.toLongLong() != 0;
}

} // namespace

UserSettings &UserSettings::standard()
{
    static UserSettings settings;
    return settings;
}

UserSettings::UserSettings(QObject *parent)
    : QObject(parent)
    , m_settings(std::make_unique<QSettings>(QStringLiteral("Orvane"), QStringLiteral("Orvane")))
{
}

UserSettings::UserSettings(const QString &fileName, QSettings::Format format, QObject *parent)
    : QObject(parent)
    , m_settings(std::make_unique<QSettings>(fileName, format))
{
}

UserSettings::~UserSettings() = default;

namespace {

void forgetHeldReadings()
{
    ThreadHeldReadings<UserSettings::Readings>::forget();
}

} // namespace

void UserSettings::registerDefaults(const QVariantMap &defaults)
{
    forgetHeldReadings();
    for (auto it = defaults.constBegin(); it != defaults.constEnd(); ++it) {
        m_defaults.insert(it.key(), it.value());
        Q_EMIT valueChanged(it.key());
    }
}

QVariant UserSettings::objectForKey(const QString &key) const
{
    Readings *held = ThreadHeldReadings<Readings>::kept();
    if (!held)
        return readObjectForKey(key);
    const std::pair<const UserSettings *, QString> heldKey(this, key);
    if (const auto found = held->values.constFind(heldKey); found != held->values.cend())
        return found.value();
    return held->values.insert(heldKey, readObjectForKey(key)).value();
}

QVariant UserSettings::readObjectForKey(const QString &key) const
{
    const QVariant user = userObjectForKey(key);
    return user.isValid() ? user : m_defaults.value(key);
}

QVariant UserSettings::userObjectForKey(const QString &key) const
{
    const QVariant stored = m_settings->value(key);
    if (!stored.isValid())
        return {};
    // The program writes every value archived (as data); text in the file
    // was written there by hand, and reads as that text.
    if (stored.typeId() == QMetaType::QString)
        return stored;
    ArchiveError error;
    if (const auto value = Archive::decode(stored.toByteArray(), &error))
        return *value;
    qCWarning(platformLog) << "UserSettings::userObjectForKey: ignoring the unreadable value of" << key << "-" << error.message;
    return {};
}

void UserSettings::setObject(const QVariant &value, const QString &key)
{
    if (value.isNull()) {
        removeObjectForKey(key);
        return;
    }
    ArchiveError error;
    const auto data = Archive::encode(value, &error);
    if (!data) {
        qCWarning(platformLog) << "UserSettings::setObject: not storing" << key << "-" << error.message;
        return;
    }
    forgetHeldReadings();
    m_settings->setValue(key, *data);
    Q_EMIT valueChanged(key);
}

void UserSettings::removeObjectForKey(const QString &key)
{
    if (!m_settings->contains(key))
        return;
    forgetHeldReadings();
    m_settings->remove(key);
    Q_EMIT valueChanged(key);
}

bool UserSettings::boolForKey(const QString &key) const
{
    const QVariant value = objectForKey(key);
    if (value.typeId() == QMetaType::QString)
        return stringIsTrue(value.toString());
    return isNumber(value) && value.toDouble() != 0;
}

qint64 UserSettings::integerForKey(const QString &key) const
{
    const QVariant value = objectForKey(key);
    // Reals are cut toward zero, not rounded.
    if (value.typeId() == QMetaType::QString || value.typeId() == QMetaType::Double) {
        const double number = value.typeId() == QMetaType::Double ? value.toDouble() : value.toString().trimmed().toDouble();
        return std::isfinite(number) ? qint64(std::clamp(number, -9.2e18, 9.2e18)) : 0;
    }
    return isNumber(value) ? value.toLongLong() : 0;
}

double UserSettings::doubleForKey(const QString &key) const
{
    const QVariant value = objectForKey(key);
    if (value.typeId() == QMetaType::QString)
        return value.toString().trimmed().toDouble();
    return isNumber(value) ? value.toDouble() : 0;
}

QString UserSettings::stringForKey(const QString &key) const
{
    const QVariant value = objectForKey(key);
    if (value.typeId() == QMetaType::QString || (isNumber(value) && value.typeId() != QMetaType::Bool))
        return value.toString();
    return {};
}

QByteArray UserSettings::dataForKey(const QString &key) const
{
    const QVariant value = objectForKey(key);
    return value.typeId() == QMetaType::QByteArray ? value.toByteArray() : QByteArray();
}

QVariantList UserSettings::arrayForKey(const QString &key) const
{
    const QVariant value = objectForKey(key);
    return value.typeId() == QMetaType::QVariantList ? value.toList() : QVariantList();
}

QVariantMap UserSettings::dictionaryForKey(const QString &key) const
{
    const QVariant value = objectForKey(key);
    return value.typeId() == QMetaType::QVariantMap ? value.toMap() : QVariantMap();
}

void UserSettings::setBool(bool value, const QString &key)
{
    setObject(value, key);
}

void UserSettings::setInteger(qint64 value, const QString &key)
{
    setObject(value, key);
}

void UserSettings::setDouble(double value, const QString &key)
{
    setObject(value, key);
}

void UserSettings::setColor(const QColor &color, const QString &key)
{
    if (const auto data = Archive::encode(color))
        setObject(*data, key);
}

void UserSettings::setFont(const QFont &font, const QString &key)
{
    if (const auto data = Archive::encode(font))
        setObject(*data, key);
}

QVariant UserSettings::unarchivedDataForKey(const QString &key) const
{
    const QByteArray data = dataForKey(key);
    if (data.isEmpty())
        return {};
    ArchiveError error;
    const auto value = Archive::decode(data, &error);
    if (!value)
        qCWarning(platformLog) << "UserSettings: the data of" << key << "is not an archive -" << error.message;
    return value.value_or(QVariant());
}

QColor UserSettings::colorForKey(const QString &key) const
{
    const QVariant value = unarchivedDataForKey(key);
    return value.typeId() == QMetaType::QColor ? value.value<QColor>() : QColor();
}

std::optional<QFont> UserSettings::fontForKey(const QString &key) const
{
    const QVariant value = unarchivedDataForKey(key);
    if (value.typeId() != QMetaType::QFont)
        return std::nullopt;
    return value.value<QFont>();
}

void UserSettings::registerArchivedDefault(const QVariant &value, const QString &key)
{
    if (const auto data = Archive::encode(value))
        standard().registerDefaults({{key, *data}});
}

void UserSettings::registerDefaultColor(const QColor &color, const QString &key)
{
    registerArchivedDefault(color, key);
}

void UserSettings::registerDefaultFont(const QFont &font, const QString &key)
{
    registerArchivedDefault(font, key);
}

void UserSettings::synchronize()
{
    // The file may hold changes made elsewhere.
    forgetHeldReadings();
    m_settings->sync();
}
