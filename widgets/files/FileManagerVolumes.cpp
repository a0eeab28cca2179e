/*
 * Answers questions about mounted file systems from QStorageInfo and, for the device's
 * write-protect and removable flags, from sysfs. FSGetVRefNum turns a path into a volume, which
 * the parameter and info queries take and first check with isMounted. Out arguments are written
 * once the checks have passed, so a failure leaves them as they were.
 */
#include "widgets/files/FileManagerVolumes.h"

#include "widgets/files/FileManagerRefs.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {
// A QStorageInfo keeps what it read when it was made, so a new one is built from the same mount
// point. Once /mnt/usb is unmounted, that path belongs to the file system above it, whose root may
// be /, and the comparison fails.
bool isMounted(const QStorageInfo &volume)
{
    QStorageInfo now(volume.rootPath());
    return volume.isValid() && now.isValid() && now.isReady() && now.rootPath() == volume.rootPath();
}

// The kernel's view of the block device a volume lives on: its folder in
// sysfs, whose "ro" says whether it can be written and whose disk's
// "removable" whether it can be taken out. Volumes without a block device
// (network, memory, virtual) have none.
QString blockDeviceFolder(const QStorageInfo &volume)
{
    const QString device = QString::fromLocal8Bit(volume.device());
    if (!device.startsWith(u"/dev/"))
        return {};
    // Device names can be links, such as those in /dev/mapper; sysfs lists the node they lead to,
    // for example dm-0.
    const QFileInfo node(QFileInfo(device).canonicalFilePath());
    const QString folder = QStringLiteral("/sys/class/block/") + node.fileName();
    // Entries in /sys/class/block are links into the device tree. Resolved, a partition's parent
    // folder is its disk, which parametersOf relies on to find the removable flag.
    return QFileInfo::exists(folder) ? QFileInfo(folder).canonicalFilePath() : QString();
}

bool sysfsFlag(const QString &path)
{
    QFile file(path);
    // A file that is missing or cannot be read counts as a flag not set.
    return file.open(QIODevice::ReadOnly) && file.read(1) == "1";
}

VolumeParameters parametersOf(const QStorageInfo &volume)
{
    VolumeParameters parameters;
    parameters.version = VolumeParametersVersion;
    if (volume.isReadOnly())
        parameters.attributes |= VolumeAttribute::SoftwareLocked;
    const QString block = blockDeviceFolder(volume);
    if (!block.isEmpty()) {
        if (sysfsFlag(block + QStringLiteral("/ro")))
            parameters.attributes |= VolumeAttribute::HardwareLocked;
        // A partition's folder sits in its disk's, which says "removable".
        const QString disk = QFileInfo::exists(block + QStringLiteral("/partition"))
            ? QFileInfo(block).absolutePath()
            : block;
        if (sysfsFlag(disk + QStringLiteral("/removable")))
            parameters.extendedAttributes |= VolumeExtendedAttribute::IsEjectable;
    }
    return parameters;
}
} // namespace

FSResult FSGetVRefNum(const QString &ref, QStorageInfo *vRefNum)
{
    if (!vRefNum)
        return FSResult::ParameterError;
    struct stat info {};
    if (const FSResult result = lstatRef(ref, info); result != FSResult::NoError)
        return result;
    // The volume of a link is the one of the folder holding it, wherever it points.
    const QStorageInfo volume(S_ISLNK(info.st_mode) ? QFileInfo(ref).absolutePath() : ref);
    if (!volume.isValid())
        return FSResult::NoSuchVolume;
    *vRefNum = volume;
    return FSResult::NoError;
}

FSResult FSGetVolParms(const QStorageInfo &vRefNum, quint32 bufferSize, VolumeParameters *buffer, quint32 *actualSize)
{
    if (!buffer || !actualSize || bufferSize < VolumeParametersBasicSize)
        return FSResult::ParameterError;
    if (!isMounted(vRefNum))
        return FSResult::NoSuchVolume;
    const VolumeParameters parameters = parametersOf(vRefNum);
    buffer->version = parameters.version;
    buffer->attributes = parameters.attributes;
    // With a bufferSize of 20 the extended attributes stay untouched and actualSize becomes 20;
    // with 64 they are filled and actualSize is 32.
    if (bufferSize >= VolumeParametersSize)
        buffer->extendedAttributes = parameters.extendedAttributes;
    *actualSize = std::min(bufferSize, VolumeParametersSize);
    return FSResult::NoError;
}

FSResult FSGetVInfo(const QStorageInfo &vRefNum, QString *volumeName, quint64 *freeBytes, quint64 *totalBytes)
{
    if (!isMounted(vRefNum))
        return FSResult::NoSuchVolume;
    // Read anew, because vRefNum may hold older figures.
    const QStorageInfo now(vRefNum.rootPath());
    if (volumeName)
        *volumeName = now.name().isEmpty() ? now.displayName() : now.name();
    // A negative size would turn into a huge number as quint64, so it is raised to 0 first.
    if (freeBytes)
        *freeBytes = quint64(std::max<qint64>(now.bytesAvailable(), 0));
    if (totalBytes)
        *totalBytes = quint64(std::max<qint64>(now.bytesTotal(), 0));
    return FSResult::NoError;
}

FSResult FSGetMountedVolumes(QList<QString> *volumeRefs, qsizetype *numVolumes)
{
    if (!volumeRefs || !numVolumes)
        return FSResult::ParameterError;
    QList<QString> roots;
    for (const QStorageInfo &volume : QStorageInfo::mountedVolumes()) {
        if (volume.isValid() && volume.isReady())
            roots.append(volume.rootPath());
    }
    *volumeRefs = roots;
    *numVolumes = roots.size();
    return FSResult::NoError;
}
