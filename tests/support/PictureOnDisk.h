#pragma once

#include "graphics/PictureSource.h"

#include <QImageReader>
#include <QString>

// A picture file drawn by reference, as the program draws a document's:
// its pixels read when a drawing asks for them (every one of them, counted),
// its file offered to a PDF when it is a JPEG file.
class PictureOnDisk : public PictureSource
{
public:
    explicit PictureOnDisk(QString path)
        : m_path(std::move(path))
    {
        QImageReader reader(m_path);
        reader.setAutoTransform(true);
        m_jpeg = reader.format() == "jpeg";
        m_orientation = reader.transformation();
        m_size = reader.size();
        if (m_orientation & QImageIOHandler::TransformationRotate90)
            m_size.transpose();
    }

    QSize pixelSize() const override { return m_size; }
    std::optional<PhotoFile> photoFile() const override
    {
        const FileReference file = FileReference::atPath(m_path);
        const std::optional<FileStamp> stamp = file.stamp();
        if (!m_jpeg || !stamp)
            return std::nullopt;
        return PhotoFile{file, *stamp, m_orientation};
    }
    QImage pixelsFor(const QSize &wanted) const override
    {
        ++m_decodings;
        m_lastWanted = wanted;
        QImageReader reader(m_path);
        reader.setAutoTransform(true);
        return reader.read();
    }
    ShownNow pixelsSoon(const QSize &wanted) const override
    {
        const QImage pixels = pixelsFor(wanted);
        return {pixels, pixels.isNull()};
    }

    int decodings() const { return m_decodings; }
    QSize lastWanted() const { return m_lastWanted; }

private:
    QString m_path;
    bool m_jpeg = false;
    QImageIOHandler::Transformations m_orientation = QImageIOHandler::TransformationNone;
    QSize m_size;
    mutable int m_decodings = 0;
    mutable QSize m_lastWanted;
};
