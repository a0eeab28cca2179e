/*
 * Registers one-colour pictures in NamedImages and has its destructor set a null image for each
 * name it added.
 */
#pragma once

#include "widgets/images/NamedImages.h"

#include <QColor>
#include <QImage>
#include <QSize>
#include <QStringList>

// Makes pictures known by name for the length of a test.
class ScopedNamedImages
{
public:
    ScopedNamedImages() = default;
    ~ScopedNamedImages()
    {
        for (const QString &name : m_names)
            NamedImages::setImage(name, QImage());
    }
    // A copy would hold the same names and, on its destruction, withdraw pictures the original
    // still needs.
    ScopedNamedImages(const ScopedNamedImages &) = delete;
    ScopedNamedImages &operator=(const ScopedNamedImages &) = delete;

    void add(const QString &name, const QSize &size, const QColor &colour)
    {
        QImage picture(size, QImage::Format_ARGB32_Premultiplied);
        picture.fill(colour);
        NamedImages::setImage(name, picture);
        m_names << name;
    }

private:
    QStringList m_names;
};
