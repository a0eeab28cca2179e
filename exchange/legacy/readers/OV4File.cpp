#include "exchange/legacy/readers/OV4File.h"

#include "exchange/legacy/readers/OV4Descriptions.h"
#include "exchange/legacy/readers/PictDecoder.h"

namespace {

const QString EventHunkType = QStringLiteral("Evnt");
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
    return *fromHunkFile(file, nullptr);
}

std::optional<OV4File> OV4File::fromHunkFile(const OV4HunkFile &file, const std::atomic_bool *stop)
{
    OV4File document(file);
    document.m_skipped = file.skippedCount();
    LegacyPictureNames names(file.path());
    // The hunks of an undamaged file do not overlap, so together they hold
    // no more than the file. Hunks that would read the same bytes again are skipped:
    // many over one large span would otherwise multiply the work.
    qint64 bytesRead = 0;
    for (const OV4Hunk &hunk : file.hunks()) {
        if (stop && stop->load(std::memory_order_relaxed))
            return std::nullopt;
        const QString type = hunk.hunkType();
        if (type != EventHunkType && type != PictureHunkType)
            continue;
        bytesRead += hunk.hunkData().size();
        if (bytesRead > file.contents().size()) {
            ++document.m_skipped;
            continue;
        }
        if (type == EventHunkType) {
            if (std::optional<OV4Event> event = OV4Event::read(hunk.hunkData(), document.m_skipped))
                document.m_events.append(*event);
        } else if (type == PictureHunkType && hunk.hunkID() != 0 && !hunk.hunkData().isEmpty()) {
            LegacyPicture picture;
            picture.pictData = hunk.hunkData().toByteArray();
            picture.image = PictDecoder::decode(picture.pictData);
            picture.resourceID = hunk.hunkID();
            picture.resourceName = names.next();
            picture.type = PictureHunkType;
            document.m_images.append(picture);
        }
    }
    return document;
}

QImage OV4File::pictureForID(quint32 id) const
{
    if (id == 0)
        return {};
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
