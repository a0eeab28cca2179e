#pragma once

#include "platform/files/BoundedFile.h"

#include <QImageReader>

#include <memory>

class FileReference;

// A picture file from someone else (a package's picture, a file the user
// drops, picks or keeps in the picture library), read under the rule of
// BoundedFile: its reader reads the file only once it proved a regular file
// within the size bound; otherwise it reads nothing and `refusal` tells why.
// The reader tells the format by the file's name first, as for a path.
class PictureFile
{
public:
    static constexpr qint64 LargestPicture = qint64(256) * 1024 * 1024;

    explicit PictureFile(const QString &path, qint64 largest = LargestPicture,
                         BoundedFile::Links links = BoundedFile::Links::Followed);
    explicit PictureFile(const FileReference &file, qint64 largest = LargestPicture);
    ~PictureFile();
    PictureFile(const PictureFile &) = delete;
    PictureFile &operator=(const PictureFile &) = delete;

    bool isOpen() const { return m_file != nullptr; }
    const QString &refusal() const { return m_refusal; }
    QImageReader &reader() { return m_reader; }
    // The file the reader reads, once open.
    QFile &file() { return *m_file; }

private:
    void take(std::variant<std::unique_ptr<QFile>, QString> opened);

    std::unique_ptr<QFile> m_file;
    QImageReader m_reader;
    QString m_refusal;
};
