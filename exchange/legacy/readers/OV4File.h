#pragma once

#include "exchange/legacy/readers/LegacyPicture.h"
#include "exchange/legacy/readers/OV4Event.h"
#include "exchange/legacy/readers/OV4HunkFile.h"

#include <QList>
#include <QString>
#include <QVariantMap>

#include <atomic>
#include <optional>

// The document view of an old document: its event records and its pictures,
// in the container's hunk order.
class OV4File
{
public:
    // None when the container cannot be read, or `stop` was set before it
    // was read through (it is looked at between hunks).
    static std::optional<OV4File> openFileWithPath(const QString &path, const std::atomic_bool *stop = nullptr);
    static std::optional<OV4File> fromHunkFile(const OV4HunkFile &file, const std::atomic_bool *stop);
    static OV4File fromHunkFile(const OV4HunkFile &file);

    const OV4HunkFile &hunkFile() const { return m_file; }
    const QList<OV4Event> &events() const { return m_events; }
    // Every non-empty picture hunk with an ID other than 0, named after the
    // file in order ("Family 1", ...). One that cannot be decoded is kept as
    // its data, so it can still be saved.
    const QList<LegacyPicture> &images() const { return m_images; }
    // What the container and the event records passed over.
    int skippedCount() const { return m_skipped; }

    // The decoded picture of a hunk ID; null when there is none.
    QImage pictureForID(quint32 id) const;
    // The diagnostic description of every event, in order.
    QVariantList eventDictionaryArray() const;

private:
    explicit OV4File(const OV4HunkFile &file) : m_file(file) {}

    OV4HunkFile m_file;
    QList<OV4Event> m_events;
    QList<LegacyPicture> m_images;
    int m_skipped = 0;
};
