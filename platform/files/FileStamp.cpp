/*
 * Builds a stamp from a stat result, joining modification seconds and nanoseconds into one count.
 */
#include "platform/files/FileStamp.h"

#include <sys/stat.h>

FileStamp FileStamp::of(const struct stat &status)
{
    return {quint64(status.st_dev), quint64(status.st_ino), qint64(status.st_size),
            qint64(status.st_mtim.tv_sec) * 1000000000 + status.st_mtim.tv_nsec};
}
