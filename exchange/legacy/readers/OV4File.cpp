/*
 * Builds a document from the hunks of an old file, sorting them by type into events and pictures.
 * The hunks are walked once in index order, and event records that the index lists but that were
 * not read are merged in at their places. One running counter numbers read and unread events
 * alike, so a number points to the same record whether or not its neighbours could be read. Events
 * refer to pictures by ID, so the link is looked up on demand, and a picture may come after the
 * event that shows it.
 */
#include "exchange/legacy/readers/OV4File.h"

#include "exchange/legacy/readers/OV4Descriptions.h"
#include "exchange/legacy/readers/PictDecoder.h"

namespace {

constexpr quint32 EventHunkCode = fourCharCode("Evnt");
constexpr quint32 PictureHunkCode = fourCharCode("PICT");
const QString PictureHunkType = QStringLiteral("PICT");

} // namespace

std::optional<OV4File> OV4File::openFileWithPath(const QString &path, const std::atomic_bool *stop)
{
    const std::optional<OV4HunkFile> file = OV4HunkFile::openFileWithPath(path, stop);
    if (!file)
        return std::nullopt;
    return fromHunkFile(*file, stop);
}

OV4File OV4File::fromHunkFile(const OV4HunkFile &file)
{
    // The read returns none only when a stop flag is set, and none is passed here, so there is
    // always a value to take.
    return *fromHunkFile(file, nullptr);
}

std::optional<OV4File> OV4File::fromHunkFile(const OV4HunkFile &file, const std::atomic_bool *stop)
{
    OV4File document(file);
    LegacyPictureNames names(file.path());
    const QList<OV4HunkFile::PassedOverHunk> &passedOver = file.passedOverHunks();
    auto nextPassedOver = passedOver.cbegin();
    // The event records the index lists but that were not read come in
    // their places, so that every record keeps its number.
    const auto numberPassedOver = [&](qsizetype hunksBefore) {
        // The iterator only moves forward, so each entry is handled once; this relies on the list
        // being ordered by hunksBefore. An entry with hunksBefore 2 gets its number just before
        // the hunk at index 2. Entries of other types are passed without one.
        for (; nextPassedOver != passedOver.cend() && nextPassedOver->hunksBefore <= hunksBefore; ++nextPassedOver) {
            if (nextPassedOver->type == EventHunkCode)
                document.passOverEvent(nextPassedOver->why == OV4HunkFile::PassedOverHunk::Why::Damaged
                                           ? UnreadOV4Event::Why::Damaged
                                           : UnreadOV4Event::Why::PastTheMostRead);
        }
    };
    // The hunks of an undamaged file do not overlap, so together they hold
    // no more than the file. Hunks that would read the same bytes again are skipped:
    // many over one large span would otherwise multiply the work.
    qint64 bytesRead = 0;
    for (qsizetype index = 0; index < file.hunks().size(); ++index) {
        // Relaxed order is enough, since the flag alone matters and no other data is read on the
        // strength of it.
        if (stop && stop->load(std::memory_order_relaxed))
            return std::nullopt;
        numberPassedOver(index);
        const OV4Hunk &hunk = file.hunks().at(index);
        const quint32 type = hunk.typeCode();
        if (type != EventHunkCode && type != PictureHunkCode)
            continue;
        // The total includes the hunk at hand, refused ones too, and never falls. In a file of 100
        // bytes with two events of 60, the first brings it to 60 and is read, the second to 120
        // and is refused, as is each event or picture after it.
        bytesRead += hunk.hunkData().size();
        const bool readBefore = bytesRead > file.contents().size();
        if (type == EventHunkCode)
            document.takeEvent(readBefore ? std::nullopt : OV4Event::read(hunk.hunkData()));
        else if (readBefore)
            ++document.m_unreadRecords;
        else
            document.takePicture(hunk, names);
    }
    // Entries that follow the last hunk have no index in the loop to bring them in.
    numberPassedOver(file.hunks().size());
    return document;
}

void OV4File::takeEvent(std::optional<OV4Event> event)
{
    if (!event) {
        // This count takes in damaged events and refused pictures, but not the events passed over
        // by the index, which go straight to passOverEvent.
        ++m_unreadRecords;
        passOverEvent(UnreadOV4Event::Why::Damaged);
        return;
    }
    // The number is raised before use, so the first record is 1. passOverEvent raises the same
    // counter, and an event must go through just one of the two.
    event->recordNumber = ++m_records;
    m_events.append(std::move(*event));
}

void OV4File::passOverEvent(UnreadOV4Event::Why why)
{
    m_unreadEvents.append({++m_records, why});
}

void OV4File::takePicture(const OV4Hunk &hunk, LegacyPictureNames &names)
{
    // Returning before a name is drawn keeps the numbering of picture names without gaps. No event
    // can show a picture with ID 0, since pictureForID takes 0 to mean none.
    if (hunk.hunkID() == 0 || hunk.hunkData().isEmpty())
        return;
    LegacyPicture picture;
    picture.pictData = hunk.hunkData().toByteArray();
    // The picture is kept even if decoding gives a null image; its raw data is still there, and it
    // uses up a name.
    picture.image = PictDecoder::decode(picture.pictData);
    picture.resourceID = hunk.hunkID();
    picture.resourceName = names.next();
    picture.type = PictureHunkType;
    m_images.append(picture);
}

QImage OV4File::pictureForID(quint32 id) const
{
    if (id == 0)
        return {};
    // The first picture with the ID wins, even when its image is null, so a later one with the
    // same ID is not reached.
    for (const LegacyPicture &picture : m_images) {
        if (picture.resourceID == id)
            return picture.image;
    }
    return {};
}

QVariantList OV4File::eventDictionaryArray() const
{
    QVariantList descriptions;
    for (const OV4Event &event : m_events)
        descriptions.append(dictionaryDescriptionWithFile(event, *this));
    return descriptions;
}
