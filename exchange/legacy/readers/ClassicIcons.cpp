/*
 * Builds 32 x 32 images from classic icon data and collects the icons and pictures of a resource
 * file as records. A file is opened first, then its resources are walked once for masks and once
 * for each kind, so the records come grouped by kind rather than in file order. One byte allowance
 * and one name counter are shared by all kinds. The single-icon functions check lengths before any
 * pixel is read, as the bit lookup itself checks nothing.
 */
#include "exchange/legacy/readers/ClassicIcons.h"

#include "exchange/legacy/readers/ClassicPalette.h"
#include "exchange/legacy/readers/ClassicResourceFile.h"
#include "exchange/legacy/readers/OV4Hunk.h"
#include "exchange/legacy/readers/PictDecoder.h"

#include <QHash>

namespace {

// One bit a pixel makes 128 bytes; the colour icons take one byte a pixel, 1024 in all.
constexpr qsizetype BitmapBytes = ClassicIcons::IconSize * ClassicIcons::IconSize / 8;
constexpr qsizetype ColourIconBytes = ClassicIcons::IconSize * ClassicIcons::IconSize;
constexpr quint32 ColourIconType = fourCharCode("icl8");
constexpr quint32 MaskedIconType = fourCharCode("ICN#");
constexpr quint32 PlainIconType = fourCharCode("ICON");
constexpr quint32 PictureType = fourCharCode("PICT");

bool bitIsSet(QByteArrayView bitmap, int x, int y)
{
    // Rows follow each other without padding, the leftmost pixel in the highest bit: x 10, y 1 is
    // bit 42, found in byte 5 after a shift by 5. The bitmap must hold at least 128 bytes.
    const int bit = y * ClassicIcons::IconSize + x;
    return (uchar(bitmap[bit / 8]) >> (7 - bit % 8) & 1) != 0;
}

QImage newIcon()
{
    return QImage(ClassicIcons::IconSize, ClassicIcons::IconSize, QImage::Format_ARGB32);
}

// A set bit is black, a clear one white; the mask's clear bits are
// transparent. No mask is all opaque.
QImage bitmapIcon(QByteArrayView bitmap, QByteArrayView mask)
{
    QImage icon = newIcon();
    for (int y = 0; y < ClassicIcons::IconSize; ++y) {
        // ARGB32 keeps each pixel as one QRgb, so a scan line can be written as an array of them.
        auto *line = reinterpret_cast<QRgb *>(icon.scanLine(y));
        for (int x = 0; x < ClassicIcons::IconSize; ++x) {
            const int grey = bitIsSet(bitmap, x, y) ? 0 : 255;
            const int alpha = mask.isEmpty() || bitIsSet(mask, x, y) ? 255 : 0;
            line[x] = qRgba(grey, grey, grey, alpha);
        }
    }
    return icon;
}

} // namespace

QImage ClassicIcons::colourIcon(QByteArrayView icl8, QByteArrayView icnMask)
{
    if (icl8.size() < ColourIconBytes)
        return {};
    QImage icon = newIcon();
    for (int y = 0; y < IconSize; ++y) {
        auto *line = reinterpret_cast<QRgb *>(icon.scanLine(y));
        for (int x = 0; x < IconSize; ++x) {
            const QRgb colour = classicPaletteColour(uchar(icl8[y * IconSize + x]));
            // A mask that is missing or too short counts as none, and the icon is then opaque
            // throughout.
            const int alpha = icnMask.size() < BitmapBytes || bitIsSet(icnMask, x, y) ? 255 : 0;
            line[x] = qRgba(qRed(colour), qGreen(colour), qBlue(colour), alpha);
        }
    }
    return icon;
}

QImage ClassicIcons::maskedIcon(QByteArrayView icnData)
{
    // The image bits come first and the mask bits after them, so both halves must be there.
    if (icnData.size() < 2 * BitmapBytes)
        return {};
    return bitmapIcon(icnData.first(BitmapBytes), icnData.sliced(BitmapBytes, BitmapBytes));
}

QImage ClassicIcons::plainIcon(QByteArrayView iconData)
{
    if (iconData.size() < BitmapBytes)
        return {};
    return bitmapIcon(iconData.first(BitmapBytes), {});
}

std::optional<QList<LegacyPicture>> ClassicIcons::carbonIconResourcesAsImagesAtPath(const QString &path)
{
    const std::optional<ClassicResourceFile> file = ClassicResourceFile::openFileWithPath(path);
    if (!file)
        return std::nullopt;
    return iconRecords(*file, path);
}

QList<LegacyPicture> ClassicIcons::iconRecords(const ClassicResourceFile &file, const QString &sourcePath)
{
    LegacyPictureNames names(sourcePath);
    QList<LegacyPicture> records;
    // The resources of an undamaged file do not share their data; many over
    // the same bytes would only multiply the work, so together they read no
    // more than the file holds.
    qint64 bytesLeft = file.forkSize();
    const auto add = [&](const ClassicResource &resource, const auto &makeRecord) {
        // The length is charged before the record is made, so a refused resource costs no
        // decoding. With 3000 bytes and resources of 1024, two are made and the third brings the
        // rest to -72; from then on it stays negative and all later ones are refused.
        bytesLeft -= resource.length;
        if (bytesLeft < 0)
            return;
        LegacyPicture record = makeRecord();
        // A picture that could not be decoded is still kept for its raw data; an icon without an
        // image is dropped.
        if (record.image.isNull() && record.pictData.isEmpty())
            return;
        record.resourceID = resource.id;
        record.type = fourCharCodeText(resource.type);
        record.resourceName = resource.name.value_or(QString());
        // A number is drawn only for a record that is kept and has no name, so skipped resources
        // leave no gaps.
        if (record.resourceName.isEmpty())
            record.resourceName = names.next();
        records.append(record);
    };
    const auto recordWithImage = [](const QImage &image) {
        LegacyPicture record;
        record.image = image;
        return record;
    };

    QHash<qint16, QByteArrayView> masks;
    // Walked backwards because an insert replaces an earlier entry: where several masks share a
    // number, the first in the file wins.
    for (auto it = file.resources().crbegin(); it != file.resources().crend(); ++it) {
        if (it->type == MaskedIconType && it->length >= 2 * BitmapBytes)
            masks.insert(it->id, file.data(*it).sliced(BitmapBytes, BitmapBytes));
    }
    const auto ofType = [&](quint32 type, const auto &makeRecord) {
        for (const ClassicResource &resource : file.resources()) {
            if (resource.type == type)
                add(resource, [&] { return makeRecord(resource, file.data(resource)); });
        }
    };
    ofType(ColourIconType, [&](const ClassicResource &resource, QByteArrayView data) {
        // A number without a mask gives an empty view, which the icon takes as opaque.
        return recordWithImage(colourIcon(data, masks.value(resource.id)));
    });
    ofType(MaskedIconType, [&](const ClassicResource &, QByteArrayView data) { return recordWithImage(maskedIcon(data)); });
    ofType(PlainIconType, [&](const ClassicResource &, QByteArrayView data) { return recordWithImage(plainIcon(data)); });
    ofType(PictureType, [](const ClassicResource &, QByteArrayView data) {
        LegacyPicture record;
        record.pictData = data.toByteArray();
        record.image = PictDecoder::decode(record.pictData);
        return record;
    });
    return records;
}
