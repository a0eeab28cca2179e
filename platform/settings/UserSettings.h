#pragma once

#include "platform/values/ThreadHeldReadings.h"

#include <QColor>
#include <QFont>
#include <QHash>
#include <QObject>
#include <QSettings>
#include <QVariant>

#include <memory>
#include <optional>
#include <utility>

// The user's preferences: values the user (or the program for the user) set,
// over defaults the program registers at launch. Registered defaults live in
// memory only; user values are kept with QSettings, each as its archived form
// (see Archive), so integers, reals, booleans, data and nested collections
// read back with their types. A value written into the file by hand as
// plain text (key=text) reads as that text.
//
// Colours and fonts are kept as archived data, so they can also be registered
// as defaults and handed around as data.
class UserSettings : public QObject
{
    Q_OBJECT
public:
    // The program's settings (organisation and application "Orvane"). Tests
    // run with QStandardPaths in test mode, which moves its file away from the
    // user's own.
    static UserSettings &standard();

    explicit UserSettings(QObject *parent = nullptr);
    UserSettings(const QString &fileName, QSettings::Format format, QObject *parent = nullptr);
    ~UserSettings() override;

    void registerDefaults(const QVariantMap &defaults);

    // The user value, else the registered default, else null.
    QVariant objectForKey(const QString &key) const;
    // The user value alone: null while the key answers its default.
    QVariant userObjectForKey(const QString &key) const;
    // A null value removes the user value. A value without an archived form is
    // logged and not stored.
    void setObject(const QVariant &value, const QString &key);
    void removeObjectForKey(const QString &key);

    bool boolForKey(const QString &key) const;
    qint64 integerForKey(const QString &key) const;
    double doubleForKey(const QString &key) const;
    QString stringForKey(const QString &key) const;
    QByteArray dataForKey(const QString &key) const;
    QVariantList arrayForKey(const QString &key) const;
    QVariantMap dictionaryForKey(const QString &key) const;

    void setBool(bool value, const QString &key);
    void setInteger(qint64 value, const QString &key);
    void setDouble(double value, const QString &key);

    // Stored as archived data; an object without one stores nothing.
    void setColor(const QColor &color, const QString &key);
    void setFont(const QFont &font, const QString &key);
    // The archived data under the key, unarchived; an invalid colour or no
    // font when there is none or it holds something else.
    QColor colorForKey(const QString &key) const;
    std::optional<QFont> fontForKey(const QString &key) const;
    // Registered as defaults of the standard settings, whichever settings
    // they are called on.
    void registerDefaultColor(const QColor &color, const QString &key);
    void registerDefaultFont(const QFont &font, const QString &key);

    // Writes pending changes to the file.
    void synchronize();

    // What a held reading keeps.
    struct Readings
    {
        QHash<std::pair<const UserSettings *, QString>, QVariant> values;
    };
    // While one is held on the thread, each key answers what it answered
    // first: events made by the thousand ask the same few settings for each,
    // and reading one means finding and decoding it anew. A change through
    // any settings object forgets what was read. Nests.
    using OneReading = ThreadHeldReadings<Readings>::Holder;

Q_SIGNALS:
    // The value answered for `key` may have changed.
    void valueChanged(const QString &key);

private:
    QVariant readObjectForKey(const QString &key) const;
    QVariant unarchivedDataForKey(const QString &key) const;
    static void registerArchivedDefault(const QVariant &value, const QString &key);

    std::unique_ptr<QSettings> m_settings;
    QVariantMap m_defaults;
};
