#pragma once

#include "exchange/legacy/readers/LegacyPicture.h"
#include "exchange/legacy/readers/OV4Event.h"
#include "exchange/legacy/readers/OV4HunkFile.h"

#include <QList>
#include <QString>
#include <QVariantMap>

#include <atomic>
#include <optional>

// An event record of an old document that was not read, and why.
struct UnreadOV4Event
{
    enum class Why {
        // Its record, or the index entry that points to it, is damaged.
        Damaged,
        // It comes after the most hunks a document is read for.
        PastTheMostRead,
    };
    // Where it stands among the document's event records, from 1.
    int recordNumber = 0;
    Why why = Why::Damaged;

    bool operator==(const UnreadOV4Event &) const = default;
};

// The document view of an old document: its event records and its pictures,
// in the container's hunk order, and the event records it could not read.
class OV4File
{
public:
    // None when the container cannot be read, or `stop` was set before it
    // was read through (it is looked at between hunks).
    static std::optional<OV4File> openFileWithPath(const QString &path, const std::atomic_bool *stop = nullptr);
    static std::optional<OV4File> fromHunkFile(const OV4HunkFile &file, const std::atomic_bool *stop);
    static OV4File fromHunkFile(const OV4HunkFile &file);

    const OV4HunkFile &hunkFile() const { return m_file; }
    // Each numbered by its place among the event records (recordNumber).
    const QList<OV4Event> &events() const { return m_events; }
    // In the order of their numbers.
    const QList<UnreadOV4Event> &unreadEvents() const { return m_unreadEvents; }
    // Every non-empty picture hunk with an ID other than 0, named after the
    // file in order ("Family 1", ...). One that cannot be decoded is kept as
    // its data, so it can still be saved.
    const QList<LegacyPicture> &images() const { return m_images; }
    // What the container and the event records passed over.
    int skippedCount() const { return m_file.skippedCount() + m_unreadRecords; }

    // The decoded picture of a hunk ID; null when there is none.
    QImage pictureForID(quint32 id) const;
    // The diagnostic description of every event, in order.
    QVariantList eventDictionaryArray() const;

private:
    explicit OV4File(const OV4HunkFile &file) : m_file(file) {}

    // The next event record, none when it is damaged.
    void takeEvent(std::optional<OV4Event> event);
    void passOverEvent(UnreadOV4Event::Why why);
    void takePicture(const OV4Hunk &hunk, LegacyPictureNames &names);

    OV4HunkFile m_file;
    QList<OV4Event> m_events;
    QList<UnreadOV4Event> m_unreadEvents;
    QList<LegacyPicture> m_images;
    // Event records met so far, read or not.
    int m_records = 0;
    // Records inside the file found damaged or read twice.
    int m_unreadRecords = 0;
};
