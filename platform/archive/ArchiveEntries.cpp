#include "platform/archive/ArchiveEntries.h"

#include "platform/archive/ArchiveFormat.h"
#include "platform/archive/ArchiveReader.h"

#include <QCborStreamReader>
#include <QHash>

namespace {

QString readText(QCborStreamReader &reader)
{
    if (!reader.isString())
        failArchive(QStringLiteral("expected a text key"));
    QString text;
    QCborStreamReader::StringResult<QString> chunk = reader.readString();
    while (chunk.status == QCborStreamReader::Ok) {
        text += chunk.data;
        chunk = reader.readString();
    }
    if (chunk.status == QCborStreamReader::Error)
        failArchive(QStringLiteral("not a well-formed archive (%1)").arg(reader.lastError().toString()));
    return text;
}

// The wanted entries of the dictionary at the reader, still in their CBOR
// form; the others are skipped.
QHash<QString, QCborValue> wantedEntries(QCborStreamReader &reader, const QStringList &keys)
{
    if (!reader.isMap() || !reader.enterContainer())
        failArchive(QStringLiteral("expected a dictionary"));
    QHash<QString, QCborValue> entries;
    while (reader.lastError() == QCborError::NoError && reader.hasNext()) {
        const QString key = readText(reader);
        if (keys.contains(key))
            entries.insert(key, QCborValue::fromCbor(reader));
        else
            reader.next();
    }
    if (reader.lastError() != QCborError::NoError || !reader.leaveContainer())
        failArchive(QStringLiteral("not a well-formed archive (%1)").arg(reader.lastError().toString()));
    return entries;
}

} // namespace

std::optional<QVariantMap> ArchiveEntries::decode(const QByteArray &data, const QStringList &keys, ArchiveError *error,
                                                  const ArchiveLimits &limits)
{
    try {
        if (data.size() > limits.maxBytes)
            failArchive(QStringLiteral("%1 bytes is more than the %2 an archive may have").arg(data.size()).arg(limits.maxBytes));
        // One pass: the envelope's root is read as a stream, stepping over
        // what is not wanted, before its version is known to be readable;
        // nothing of it is decoded until it is.
        QCborStreamReader reader(data);
        if (!reader.isMap() || !reader.enterContainer())
            failArchive(QStringLiteral("not a well-formed archive"));
        QHash<QString, QCborValue> envelope;
        std::optional<QHash<QString, QCborValue>> entries;
        while (reader.lastError() == QCborError::NoError && reader.hasNext()) {
            const QString key = readText(reader);
            if (key == ArchiveRootKey)
                entries = wantedEntries(reader, keys);
            else
                envelope.insert(key, QCborValue::fromCbor(reader));
        }
        if (reader.lastError() != QCborError::NoError || !reader.leaveContainer()
            || reader.currentOffset() != data.size())
            failArchive(QStringLiteral("not a well-formed archive"));
        if (envelope.value(ArchiveFormatKey).toString() != QLatin1String(ArchiveFormatName))
            failArchive(QStringLiteral("not an archive of this program"));
        const qint64 version = envelope.value(ArchiveVersionKey).toInteger(-1);
        if (version < 1 || version > Archive::CurrentVersion)
            failArchive(QStringLiteral("the archive has version %1, which this program does not read").arg(version));
        if (!entries)
            failArchive(QStringLiteral("the archive holds no value"));
        QVariantMap values;
        ArchiveReader decoder(limits);
        for (auto it = entries->constBegin(); it != entries->constEnd(); ++it)
            values.insert(it.key(), decoder.read(it.value(), 1));
        return values;
    } catch (const ArchiveFailure &failure) {
        if (error)
            error->message = failure.message;
        return std::nullopt;
    }
}

