#include "model/ImagePasteboard.h"

#include <QBuffer>
#include <QImageReader>

namespace {

struct PictureType
{
    QLatin1String pasteboardType;
    QByteArray format;
    QLatin1String extension;
};

// PNG first: lossless and readable everywhere the program runs.
const PictureType PictureTypes[] = {
    {QLatin1String("image/png"), QByteArrayLiteral("png"), QLatin1String("png")},
    {QLatin1String("image/jpeg"), QByteArrayLiteral("jpeg"), QLatin1String("jpg")},
    {QLatin1String("image/gif"), QByteArrayLiteral("gif"), QLatin1String("gif")},
    {QLatin1String("image/bmp"), QByteArrayLiteral("bmp"), QLatin1String("bmp")},
    {QLatin1String("image/tiff"), QByteArrayLiteral("tiff"), QLatin1String("tiff")},
    {QLatin1String("image/webp"), QByteArrayLiteral("webp"), QLatin1String("webp")},
};

const PictureType *typeOfFormat(const QByteArray &format)
{
    for (const PictureType &type : PictureTypes)
        if (type.format == format)
            return &type;
    return nullptr;
}

} // namespace

QByteArray pictureFormatOfData(const QByteArray &data)
{
    QBuffer buffer;
    buffer.setData(data);
    return buffer.open(QIODevice::ReadOnly) ? QImageReader::imageFormat(&buffer) : QByteArray();
}

QVariantMap pasteboardDictionary(const QImage &image)
{
    QByteArray data;
    QBuffer buffer(&data);
    if (image.isNull() || !buffer.open(QIODevice::WriteOnly) || !image.save(&buffer, "PNG"))
        return {};
    return {{PictureTypes[0].pasteboardType, data}};
}

QVariantMap pasteboardDictionaryForFile(const QByteArray &fileData)
{
    const PictureType *type = typeOfFormat(pictureFormatOfData(fileData));
    return type ? QVariantMap{{type->pasteboardType, fileData}} : QVariantMap();
}

std::optional<PictureFileData> pictureFileWithPasteboardDictionary(const QVariantMap &dictionary)
{
    for (const PictureType &type : PictureTypes) {
        const QVariant data = dictionary.value(type.pasteboardType);
        if (data.typeId() != QMetaType::QByteArray)
            continue;
        const QByteArray bytes = data.toByteArray();
        if (pictureFormatOfData(bytes) == type.format)
            return PictureFileData{bytes, type.format};
    }
    return std::nullopt;
}

QString extensionForPictureFormat(const QByteArray &format)
{
    const PictureType *type = typeOfFormat(format);
    return type ? QString(type->extension) : QString();
}
