/*
 * Walks the first directory of an Exif block for its orientation entry and maps the value to a Qt
 * transformation. Reads go through one bounds-checked lambda whose -1 stands for missing data, and
 * the callers rely on that to stop.
 */
#include "platform/files/ExifBlock.h"

namespace {

constexpr int OrientationTag = 0x0112;
constexpr int TiffMagic = 42;
constexpr qsizetype DirectoryEntryLength = 12;

QImageIOHandler::Transformations transformationOfExif(qint64 orientation)
{
    switch (orientation) {
    case 2:
        return QImageIOHandler::TransformationMirror;
    case 3:
        return QImageIOHandler::TransformationRotate180;
    case 4:
        return QImageIOHandler::TransformationFlip;
    case 5:
        return QImageIOHandler::TransformationFlipAndRotate90;
    case 6:
        return QImageIOHandler::TransformationRotate90;
    case 7:
        return QImageIOHandler::TransformationMirrorAndRotate90;
    case 8:
        return QImageIOHandler::TransformationRotate270;
    default:
        return QImageIOHandler::TransformationNone;
    }
}

} // namespace

QImageIOHandler::Transformations orientationInExif(QByteArrayView block)
{
    // The length is given because the zero bytes would otherwise end the literal early.
    if (!block.startsWith(QByteArrayView("Exif\0\0", 6)))
        return QImageIOHandler::TransformationNone;
    const QByteArrayView tiff = block.sliced(6);
    const bool little = tiff.startsWith("II");
    if (!little && !tiff.startsWith("MM"))
        return QImageIOHandler::TransformationNone;
    // A number of `bytes` at `at`, in the block's byte order; -1 past its end.
    const auto number = [&tiff, little](qint64 at, int bytes) -> qint64 {
        // A negative position is an earlier failed read passed on, so it fails again.
        if (at < 0 || at + bytes > tiff.size())
            return -1;
        qint64 value = 0;
        // k counts from the least significant byte: bytes 01 12 give 0x0112 in "MM" order.
        for (int k = 0; k < bytes; ++k)
            value |= qint64(uchar(tiff.at(at + (little ? k : bytes - 1 - k)))) << (8 * k);
        return value;
    };
    if (number(2, 2) != TiffMagic)
        return QImageIOHandler::TransformationNone;
    // Offsets count from the TIFF header, not from the start of the block.
    const qint64 directory = number(4, 4);
    const qint64 entries = number(directory, 2);
    for (qint64 k = 0; k < entries; ++k) {
        // Entries follow the two-byte count: with the directory at 8, they start at 10, 22, 34.
        const qint64 tag = number(directory + 2 + DirectoryEntryLength * k, 2);
        if (tag < 0)
            break;
        // The value sits 8 bytes into its entry; one cut off reads as -1, which maps to no
        // transformation.
        if (tag == OrientationTag)
            return transformationOfExif(number(directory + 2 + DirectoryEntryLength * k + 8, 2));
    }
    return QImageIOHandler::TransformationNone;
}
