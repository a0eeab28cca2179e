#pragma once

#include <QCborMap>
#include <QCborValue>
#include <QSet>
#include <QString>

#include <optional>

// Reads the fields of one typed map strictly: every field must have its type
// and range, required fields must be there, and finish() rejects fields nobody
// asked for. Failures throw ArchiveFailure naming `what` and the field.
class ArchiveMapReader
{
public:
    ArchiveMapReader(const QCborValue &value, const QString &what);

    bool has(const QString &key) const;
    QCborValue value(const QString &key);
    std::optional<QCborValue> optionalValue(const QString &key);

    QString string(const QString &key);
    bool boolean(const QString &key);
    qint64 integer(const QString &key, qint64 min, qint64 max);
    double real(const QString &key, double min, double max);

    void finish() const;

    // Checks a map's keys: strings, no duplicates. Throws otherwise.
    static void checkKeys(const QCborMap &map, const QString &what);

private:
    [[noreturn]] void failField(const QString &key, const QString &problem) const;

    QCborMap m_map;
    QString m_what;
    QSet<QString> m_read;
};
