#pragma once

#include <QImage>
#include <QString>

// The application's pictures by name: those registered at run time first,
// then the compiled-in ":/images/<name>.png". Widgets find their pictures
// here by the names their descriptions and owners give. Main thread only.
class NamedImages
{
public:
    // Null when no picture has the name, or when the name is not one plain
    // file name (a name comes from description files, so it never reaches
    // outside the pictures' folder).
    static QImage image(const QString &name);

    // Makes a picture known by `name`, over any compiled-in one; a null
    // picture removes the registration.
    static void setImage(const QString &name, const QImage &image);
};
