/*
 * Reports file sizes from a single lstat and copies one open file's content over another's. The
 * size functions treat whatever is not a folder as a file with one fork; the copy works on devices
 * that the caller has opened and leaves them open.
 */
#include "widgets/files/FileManagerForks.h"

#include "widgets/files/FileManagerRefs.h"

#include <QFileDevice>

namespace {
constexpr qint64 CopyBlockUnit = 4096;
constexpr qint64 BytesPerBlock = 512; // the unit of st_blocks
} // namespace

FSResult FSGetForkSizes(const QString &ref, quint64 *dataLogicalSize, quint64 *rsrcLogicalSize)
{
    struct stat info {};
    if (const FSResult result = lstatRef(ref, info); result != FSResult::NoError)
        return result;
    if (S_ISDIR(info.st_mode))
        return FSResult::NotAFile;
    if (dataLogicalSize)
        *dataLogicalSize = quint64(info.st_size);
    if (rsrcLogicalSize)
        *rsrcLogicalSize = 0;
    return FSResult::NoError;
}

FSResult FSGetTotalForkSizes(const QString &ref, quint64 *totalLogicalSize, quint64 *totalPhysicalSize, int *forkCount)
{
    struct stat info {};
    if (const FSResult result = lstatRef(ref, info); result != FSResult::NoError)
        return result;
    const bool isFile = !S_ISDIR(info.st_mode);
    if (totalLogicalSize)
        *totalLogicalSize = isFile ? quint64(info.st_size) : 0;
    // Counts allocated space, which can differ from the length either way: 16 blocks make 8192
    // bytes, whether the file holds 5000 bytes or is sparse and much longer.
    if (totalPhysicalSize)
        *totalPhysicalSize = isFile ? quint64(info.st_blocks) * BytesPerBlock : 0;
    if (forkCount)
        *forkCount = isFile ? 1 : 0;
    return FSResult::NoError;
}

FSResult FSCopyFork(QFileDevice &source, QFileDevice &destination, char *copyBuffer, qint64 bufferSize)
{
    if (!copyBuffer || bufferSize <= 0 || !source.isReadable() || !destination.isWritable())
        return FSResult::ParameterError;
    // A buffer of 10000 bytes is used in blocks of 8192; one of 1000 is used whole, since rounding
    // down would give 0.
    const qint64 blockSize = bufferSize >= CopyBlockUnit ? bufferSize / CopyBlockUnit * CopyBlockUnit : bufferSize;
    // Sizing first shows a lack of room before any content is copied, and cuts off the old tail of
    // a longer destination.
    if (!destination.resize(source.size()))
        return FSResult::VolumeFull;
    if (!source.seek(0) || !destination.seek(0))
        return FSResult::IOError;
    for (;;) {
        const qint64 read = source.read(copyBuffer, blockSize);
        if (read < 0)
            return FSResult::IOError;
        if (read == 0)
            break;
        if (destination.write(copyBuffer, read) != read)
            return destination.error() == QFileDevice::ResizeError ? FSResult::VolumeFull : FSResult::IOError;
    }
    // Writes may still sit in the device's buffer, so a failure can first appear here.
    return destination.flush() ? FSResult::NoError : FSResult::IOError;
}
