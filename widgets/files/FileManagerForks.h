#pragma once

#include "widgets/files/FileManagerResult.h"

#include <QString>

class QFileDevice;

// Forks: a file's data fork is its content; no file here has a resource
// fork, which counts as one of size 0, as it did for files without one.

// The data and resource fork sizes of a file (a link's own size for a
// link); NotAFile for a folder. Either out argument may be missing.
FSResult FSGetForkSizes(const QString &ref, quint64 *dataLogicalSize, quint64 *rsrcLogicalSize);

// The sizes over all forks: the content's length, the space the volume gives
// it, and the number of forks (1 for a file, 0 for a folder). Any out
// argument may be missing.
FSResult FSGetTotalForkSizes(const QString &ref, quint64 *totalLogicalSize, quint64 *totalPhysicalSize,
                             int *forkCount);

// Copies the whole content of `source` over `destination`, both open (for
// reading and for writing): the destination is sized to the source first,
// both are rewound, and blocks of `bufferSize` (rounded down to whole 4096s
// when above 4095) go through `copyBuffer` until the end of the source.
// ParameterError without a buffer or size, or for devices not open so;
// the first read or write failure is answered (VolumeFull when the
// destination cannot grow).
FSResult FSCopyFork(QFileDevice &source, QFileDevice &destination, char *copyBuffer, qint64 bufferSize);
