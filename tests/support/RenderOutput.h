#pragma once

#include "platform/text/PageResolution.h"

#include <QCoreApplication>
#include <QDir>
#include <QImage>
#include <QPainter>
#include <QString>

// Keeps a rendered picture where a person can look at it: "renders/<name>.png"
// beside the test binary, in its build folder, wherever the test is run from.
inline void keepRendering(const QImage &picture, const QString &name)
{
    QDir folder(QCoreApplication::applicationDirPath());
    folder.mkpath(QStringLiteral("renders"));
    picture.save(folder.filePath(QStringLiteral("renders/%1.png").arg(name)));
}

// A white picture of `size` pixels that `draw` paints antialiased, as the
// page's drawing does, at page resolution, kept under `name`.
template<class Draw>
QImage renderOnWhite(const QSize &size, const QString &name, Draw draw)
{
    QImage picture(size, QImage::Format_ARGB32_Premultiplied);
    setPageResolution(picture);
    picture.fill(Qt::white);
    {
        QPainter painter(&picture);
        painter.setRenderHint(QPainter::Antialiasing);
        draw(painter);
    }
    keepRendering(picture, name);
    return picture;
}
