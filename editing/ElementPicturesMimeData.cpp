/*
 * Adds pictures of an element to what QMimeData already holds. offerPictures stores the drawing,
 * formats announces the forms it can give, and retrieveData answers for those through made,
 * leaving other types to the base class.
 */
#include "editing/ElementPicturesMimeData.h"

#include <utility>

namespace {

const QString PicturePngType = QStringLiteral("image/png");
const QString PictureTiffType = QStringLiteral("image/tiff");
const QString PicturePdfType = QStringLiteral("application/pdf");
const QString PicturePostScriptType = QStringLiteral("application/postscript");

} // namespace

void ElementPicturesMimeData::offerPictures(ElementPictures pictures, PostScript postScript)
{
    m_pictures = std::move(pictures);
    m_postScript = postScript;
    // Forms encoded from earlier pictures must go, or made would hand them out for the new ones.
    m_made.clear();
}

QStringList ElementPicturesMimeData::pictureFormats() const
{
    QStringList formats;
    if (!m_pictures.image().isNull()) {
        formats.append(PicturePngType);
        if (ElementPictures::canWriteTiff())
            formats.append(PictureTiffType);
    }
    if (!m_pictures.pdf().isEmpty()) {
        // PostScript depends on the PDF: without one, neither is listed.
        if (m_postScript == PostScript::Offered)
            formats.append(PicturePostScriptType);
        formats.append(PicturePdfType);
    }
    return formats;
}

QStringList ElementPicturesMimeData::formats() const
{
    return QMimeData::formats() + pictureFormats();
}

QVariant ElementPicturesMimeData::retrieveData(const QString &mimeType, QMetaType type) const
{
    if (!pictureFormats().contains(mimeType))
        return QMimeData::retrieveData(mimeType, type);
    return made(mimeType);
}

// Callers pass a type from pictureFormats, since anything unrecognised ends in the PDF branch.
QByteArray ElementPicturesMimeData::made(const QString &mimeType) const
{
    if (const auto kept = m_made.constFind(mimeType); kept != m_made.cend())
        return *kept;
    QByteArray data;
    if (mimeType == PicturePngType)
        data = m_pictures.png();
    else if (mimeType == PictureTiffType)
        data = m_pictures.tiff();
    else if (mimeType == PicturePostScriptType)
        data = m_pictures.postscript();
    else
        data = m_pictures.pdf();
    // An empty result is kept too, so its encoding is not tried again.
    m_made.insert(mimeType, data);
    return data;
}
