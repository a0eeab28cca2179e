/*
 * Reads a title and a picture from an item's dictionary and writes the decoded picture back into
 * it.
 */
#include "widgets/icongrid/IconGridItem.h"

#include "widgets/WidgetsConstants.h"

QString iconGridItemTitle(const QVariantMap &item)
{
    const auto title = item.constFind(KWGridItemTitleKey);
    if (title != item.cend())
        return title->toString();
    return item.value(KWGridItemInternalKey).toMap().value(KWGridItemTitleKey).toString();
}

QImage iconGridItemPicture(QVariantMap &item)
{
    const auto picture = item.constFind(KWGridItemPreviewImageKey);
    if (picture != item.cend())
        return picture->value<QImage>();
    const auto data = item.constFind(KWGridItemPreviewImageDataKey);
    if (data == item.cend())
        return QImage();
    const QImage decoded = QImage::fromData(data->toByteArray());
    // Stored even when null: the lookup above then finds the key, and bad data are not decoded
    // again.
    item.insert(KWGridItemPreviewImageKey, decoded);
    return decoded;
}
