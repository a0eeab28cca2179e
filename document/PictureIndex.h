#pragma once

#include <QHash>
#include <QImage>
#include <QSizeF>
#include <QString>

// The pictures of a document by name. Names are unique in a document and are
// single safe file-name components; a picture added under a taken name gets
// the name followed by a number.
class PictureIndex
{
public:
    // Answers the name the picture got; a null string for a null picture.
    QString addImage(const QImage &image, const QString &wishedName);
    bool contains(const QString &name) const { return m_images.contains(name); }
    // Null for an empty or unknown name.
    QImage imageNamed(const QString &name) const { return m_images.value(name); }
    // In points; zero when none is recorded.
    QSizeF nativeSizeForImageNamed(const QString &name) const;

private:
    QString uniqueName(const QString &wishedName) const;

    QHash<QString, QImage> m_images;
};
