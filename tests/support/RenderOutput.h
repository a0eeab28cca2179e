#pragma once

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
// page's drawing does, kept under `name`.
template<class Draw>
QImage renderOnWhite(const QSize &size, const QString &name, Draw draw)
{
    QImage picture(size, QImage::Format_ARGB32_Premultiplied);
    picture.fill(Qt::white);
    {
        QPainter painter(&picture);
        painter.setRenderHint(QPainter::Antialiasing);
        draw(painter);
    }
    keepRendering(picture, name);
    return picture;
}

// The box that holds every pixel darker than mid grey; null when none is.
inline QRect inkBounds(const QImage &image)
{
    QRect bounds;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            if (qGray(image.pixel(x, y)) < 128)
                bounds |= QRect(x, y, 1, 1);
        }
    }
    return bounds;
}
