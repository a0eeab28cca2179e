/*
 * Copies a folder tree of pictures into an existing folder without replacing what is there.
 * start() runs copy() on the worker pool; copy() checks both top folders, then lets one Copy
 * object walk the source recursively. An entry that cannot or must not be copied is logged and
 * counted, and the walk goes on with the next.
 */
#include "app/pictures/PictureLibraryInstall.h"

#include "app/AppLog.h"
#include "platform/files/ProgramData.h"
#include "platform/runloop/WorkerThreads.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QtConcurrent/QtConcurrentRun>

namespace {

// Carries the totals of one run through the recursion, so the limits hold for the whole tree
// rather than for each folder.
class Copy
{
public:
    PictureLibraryInstall::Report report;

    void folder(const QDir &source, const QDir &destination)
    {
        // Hidden entries and broken links are listed too, so they are dealt with openly. Folders
        // come first, so their files use up the limits before the files beside them.
        const QFileInfoList entries =
            source.entryInfoList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System,
                                 QDir::Name | QDir::DirsFirst);
        for (const QFileInfo &entry : entries) {
            const QFileInfo target(destination.filePath(entry.fileName()));
            // Links are tested first because isDir() and exists() look at what a link points to: a
            // broken link in the destination would pass for a free name.
            if (entry.isSymLink())
                skip(entry.filePath(), "is a link");
            else if (target.isSymLink())
                skip(target.filePath(), "is a link, not followed");
            else if (entry.isDir())
                subfolder(entry, target);
            else
                file(entry, target);
        }
    }

private:
    void subfolder(const QFileInfo &entry, const QFileInfo &target)
    {
        if (target.exists() && !target.isDir()) {
            skip(target.filePath(), "is a file of the user's, kept");
            return;
        }
        // mkdir() makes a single level, which is enough: the walk has already entered the parent.
        if (!target.exists() && !QDir().mkdir(target.filePath())) {
            skip(target.filePath(), "cannot be made");
            return;
        }
        folder(QDir(entry.filePath()), QDir(target.filePath()));
    }

    void file(const QFileInfo &entry, const QFileInfo &target)
    {
        if (target.exists()) {
            skip(target.filePath(), "is the user's, kept");
            return;
        }
        // A file that does not fit is passed over, but a later, smaller one may still be taken.
        // With 60 MiB copied, a file of 5 MiB is left out, while one of 4 MiB brings the total to
        // exactly 64 MiB and is copied.
        if (report.copied >= PictureLibraryInstall::MaxFiles || m_bytes + entry.size() > PictureLibraryInstall::MaxBytes) {
            skip(entry.filePath(), "is past the library's limits");
            return;
        }
        // Written under a temporary name and renamed without replacing, so a
        // failed copy (a full disk) leaves nothing behind.
        if (!QFile::copy(entry.filePath(), target.filePath())) {
            skip(target.filePath(), "cannot be written");
            return;
        }
        // QFile::copy() carries over the source's permissions, and an installed file may be
        // read-only; the owner gets the right to write.
        QFile::setPermissions(target.filePath(), QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup
                                                     | QFile::ReadOther);
        m_bytes += entry.size();
        ++report.copied;
    }

    // A folder left out counts once, whatever it holds.
    void skip(const QString &path, const char *why)
    {
        qCInfo(appLog, "PictureLibraryInstall: left out %s: it %s", qPrintable(path), why);
        ++report.skipped;
    }

    qint64 m_bytes = 0;
};

} // namespace

QString PictureLibraryInstall::defaultSource()
{
    return ProgramData::path(QStringLiteral("ImageLibrary"));
}

QFuture<PictureLibraryInstall::Report> PictureLibraryInstall::start(const QString &source, const QString &destination)
{
    return QtConcurrent::run(WorkerThreads::pool(), &PictureLibraryInstall::copy, source, destination);
}

PictureLibraryInstall::Report PictureLibraryInstall::copy(const QString &source, const QString &destination)
{
    Copy copy;
    // The destination is not made here. If either check fails, the report comes back with both
    // counts at zero.
    if (!QFileInfo(source).isDir() || !QFileInfo(destination).isDir() || QFileInfo(destination).isSymLink()) {
        qCWarning(appLog, "PictureLibraryInstall: nothing copied from %s to %s", qPrintable(source),
                  qPrintable(destination));
        return copy.report;
    }
    copy.folder(QDir(source), QDir(destination));
    qCInfo(appLog, "PictureLibraryInstall: copied %d files, skipped %d", copy.report.copied, copy.report.skipped);
    return copy.report;
}
