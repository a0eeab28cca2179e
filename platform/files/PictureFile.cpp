/*
 * Opens a picture within a size bound and sets an image reader on it; both constructors end in
 * take(), which keeps either the file or the refusal.
 */
#include "platform/files/PictureFile.h"

#include "platform/files/FileReference.h"

#include <QFile>

PictureFile::PictureFile(const QString &path, qint64 largest, BoundedFile::Links links)
{
    take(BoundedFile::open(path, largest, links));
}

PictureFile::PictureFile(const FileReference &file, qint64 largest)
{
    take(file.open(largest));
}

void PictureFile::take(std::variant<std::unique_ptr<QFile>, QString> opened)
{
    if (QString *refusal = std::get_if<QString>(&opened)) {
        m_refusal = std::move(*refusal);
        return;
    }
    m_file = std::move(std::get<std::unique_ptr<QFile>>(opened));
    // The reader gets a bare pointer; m_file keeps the ownership.
    m_reader.setDevice(m_file.get());
}

PictureFile::~PictureFile()
{
    // The reader lets go of the file before the file goes.
    m_reader.setDevice(nullptr);
}
