#pragma once

#include "widgets/files/FileManagerResult.h"

#include <QFlags>
#include <QList>
#include <QStorageInfo>
#include <QString>

// Volumes: a volume is a mounted file system, named by its mount point
// (QStorageInfo); see FileManager.h for the whole mapping.

enum class VolumeAttribute : quint32 {
    // Mounted read-only: the system's choice, which a remount can undo.
    SoftwareLocked = 0x1,
    // On a device that cannot be written (a write-protect switch, a disc).
    HardwareLocked = 0x2,
};
Q_DECLARE_FLAGS(VolumeAttributes, VolumeAttribute)
Q_DECLARE_OPERATORS_FOR_FLAGS(VolumeAttributes)

enum class VolumeExtendedAttribute : quint32 {
    // On a disk the system calls removable (a card, a stick, a disc), which
    // the user may take out.
    IsEjectable = 0x1,
};
Q_DECLARE_FLAGS(VolumeExtendedAttributes, VolumeExtendedAttribute)
Q_DECLARE_OPERATORS_FOR_FLAGS(VolumeExtendedAttributes)

// A volume's parameters, in the record's order: the version and the
// attributes take its first VolumeParametersBasicSize bytes; the extended
// attributes come with version 3, in a record of VolumeParametersSize bytes.
struct VolumeParameters
{
    qint16 version = 0;
    VolumeAttributes attributes;
    VolumeExtendedAttributes extendedAttributes;
};
inline constexpr qint16 VolumeParametersVersion = 3;
inline constexpr quint32 VolumeParametersBasicSize = 6;
inline constexpr quint32 VolumeParametersSize = 32;

// The volume that holds the object at `ref` (for a link, the volume of the
// link itself). ParameterError without `vRefNum`; FileNotFound, or the
// system's failure, for a path that names nothing; `vRefNum` is left alone
// on error.
FSResult FSGetVRefNum(const QString &ref, QStorageInfo *vRefNum);

// The volume's parameters, as many as `bufferSize` bytes hold:
// ParameterError without `buffer` or `actualSize`, or for a buffer too
// small for version and attributes; NoSuchVolume for a volume that is not
// (or no longer) mounted. `actualSize` is the part of the record filled,
// VolumeParametersSize at most: a buffer of that size gets the extended
// attributes too. Nothing is changed on error.
FSResult FSGetVolParms(const QStorageInfo &vRefNum, quint32 bufferSize, VolumeParameters *buffer,
                       quint32 *actualSize);

// The volume's name (its label, else its mount point's name), free and total
// bytes; each out argument may be missing. NoSuchVolume as above.
FSResult FSGetVInfo(const QStorageInfo &vRefNum, QString *volumeName, quint64 *freeBytes, quint64 *totalBytes);

// The mounted volumes that are ready, as their mount points (the "root
// references"), and their count. ParameterError without both out arguments.
FSResult FSGetMountedVolumes(QList<QString> *volumeRefs, qsizetype *numVolumes);
