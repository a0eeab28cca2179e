#include "model/ImagePasteboard.h"

#include <QBuffer>

namespace {
// Lossless and readable everywhere the program runs.
const QString PngPasteboardType = QStringLiteral("image/png");
} // namespace

QVariantMap pasteboardDictionary(const QImage &image)
{
    QByteArray data;
    QBuffer buffer(&data);
    if (image.isNull() || !buffer.open(QIODevice::WriteOnly) || !image.save(&buffer, "PNG"))
        return {};
    return {{PngPasteboardType, data}};
}

QImage imageWithPasteboardDictionary(const QVariantMap &dictionary)
{
    const QVariant data = dictionary.value(PngPasteboardType);
    if (data.typeId() != QMetaType::QByteArray)
        return {};
    return QImage::fromData(data.toByteArray(), "PNG");
}
