#pragma once

#include "platform/text/PageResolution.h"

#include <QCoreApplication>
#include <QDir>
#include <QImage>
#include <QPainter>
#include <QRectF>
#include <QString>

#include <algorithm>
#include <cstdlib>

// Keeps a rendered picture where a person can look at it: "renders/<name>.png"
// beside the test binary, in its build folder, wherever the test is run from.
inline void keepRendering(const QImage &picture, const QString &name)
{
    QDir folder(QCoreApplication::applicationDirPath());
    folder.mkpath(QStringLiteral("renders"));
    picture.save(folder.filePath(QStringLiteral("renders/%1.png").arg(name)));
}

// The largest difference of any colour component over two pictures of one size.
inline int largestColourDifference(const QImage &a, const QImage &b)
{
    int largest = 0;
    for (int y = 0; y < a.height(); ++y) {
        for (int x = 0; x < a.width(); ++x) {
            const QRgb p = a.pixel(x, y);
            const QRgb q = b.pixel(x, y);
            largest = std::max({largest, std::abs(qRed(p) - qRed(q)), std::abs(qGreen(p) - qGreen(q)),
                                std::abs(qBlue(p) - qBlue(q))});
        }
    }
    return largest;
}

// A device a page is drawn on: a picture at page resolution, or a window or
// picture at the screen's 96 dpi; either at some pixels to the point.
struct PageDevice
{
    const char *name;
    bool pageResolution;
    int pixelsPerPoint;
};

inline constexpr PageDevice PageDevices[] = {
    {"page", true, 1},
    {"page", true, 2},
    {"screen", false, 1},
    {"screen", false, 2},
};

// A white picture of `size` points on `device` that `draw` paints in points,
// antialiased, as the page's drawing does, kept under
// "<name>_<device>_<pixels per point>x".
template<class Draw>
QImage renderOnDevice(const PageDevice &device, const QSize &size, const QString &name, Draw draw)
{
    // 96 dots per inch.
    constexpr int ScreenDotsPerMeter = 3780;
    QImage picture(size * device.pixelsPerPoint, QImage::Format_ARGB32_Premultiplied);
    if (device.pageResolution) {
        setPageResolution(picture);
    } else {
        picture.setDotsPerMeterX(ScreenDotsPerMeter);
        picture.setDotsPerMeterY(ScreenDotsPerMeter);
    }
    picture.fill(Qt::white);
    {
        QPainter painter(&picture);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.scale(device.pixelsPerPoint, device.pixelsPerPoint);
        draw(painter);
    }
    keepRendering(picture, QStringLiteral("%1_%2_%3x").arg(name, QLatin1String(device.name)).arg(device.pixelsPerPoint));
    return picture;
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

// Pixels in `area` darker than any fill of the grids' looks: the ink of text.
// A lighter `greyBelow` counts the faint smoothed edges too.
inline int inkIn(const QImage &picture, const QRectF &area, int greyBelow = 110)
{
    int ink = 0;
    const QRect pixels = area.toAlignedRect().intersected(picture.rect());
    for (int y = pixels.top(); y <= pixels.bottom(); ++y)
        for (int x = pixels.left(); x <= pixels.right(); ++x)
            ink += qGray(picture.pixel(x, y)) < greyBelow;
    return ink;
}
