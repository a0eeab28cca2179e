#include "document/DocumentPicture.h"

DocumentPicture::DocumentPicture(File file, std::weak_ptr<PictureDecoding> decoding)
    : m_file(std::move(file))
    , m_decoding(std::move(decoding))
{
}

std::optional<PictureSource::PhotoFile> DocumentPicture::photoFile() const
{
    const QByteArray &format = m_file.request.format;
    if (format != "jpeg" && format != "jpg")
        return std::nullopt;
    return PhotoFile{m_file.request.file, m_file.request.stamp, m_file.orientation};
}

PictureDecoding::Request DocumentPicture::requestFor(const QSize &wanted) const
{
    PictureDecoding::Request request = m_file.request;
    request.wanted = wanted;
    return request;
}

QImage DocumentPicture::pixelsFor(const QSize &wanted) const
{
    if (const std::shared_ptr<PictureDecoding> decoding = m_decoding.lock())
        return decoding->pixelsFor(requestFor(wanted));
    const PictureDecoding::Outcome outcome = PictureDecoding::decode(requestFor(wanted));
    const auto *pixels = std::get_if<PictureDecoding::Pixels>(&outcome);
    return pixels ? pixels->image : QImage();
}

PictureSource::ShownNow DocumentPicture::pixelsSoon(const QSize &wanted) const
{
    const std::shared_ptr<PictureDecoding> decoding = m_decoding.lock();
    return decoding ? decoding->pixelsSoon(requestFor(wanted)) : ShownNow{{}, true};
}
