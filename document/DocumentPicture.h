#pragma once

#include "document/PictureDecoding.h"
#include "graphics/PictureSource.h"

#include <memory>

// One picture of a document's picture index as drawings take it: its file
// as it was when the picture was last looked at, decoded through the
// document's decodings (PictureDecoding) while the document is open, and on
// its own after (a recording replayed late).
class DocumentPicture : public PictureSource
{
public:
    struct File
    {
        PictureDecoding::Request request;
        // In pixels, as shown.
        QSize pixelSize;
        QImageIOHandler::Transformations orientation = QImageIOHandler::TransformationNone;
    };

    DocumentPicture(File file, std::weak_ptr<PictureDecoding> decoding);

    QSize pixelSize() const override { return m_file.pixelSize; }
    std::optional<PhotoFile> photoFile() const override;
    QImage pixelsFor(const QSize &wanted) const override;
    ShownNow pixelsSoon(const QSize &wanted) const override;

    const FileStamp &stamp() const { return m_file.request.stamp; }

private:
    PictureDecoding::Request requestFor(const QSize &wanted) const;

    File m_file;
    std::weak_ptr<PictureDecoding> m_decoding;
};
