/*
 * Finds screens in three steps: the live screens become a plain list of frames, a search over that
 * list gives an index, and the index is turned back into a QScreen. The two index searches read
 * nothing but their arguments, so they work on any list of frames. The QScreen versions wrap them
 * and log a miss. The step back reads the screen list a second time, so both readings must have
 * the same order.
 */
#include "widgets/placement/ScreenLookup.h"

#include "widgets/WidgetsLogging.h"

#include <QGuiApplication>
#include <QScreen>

namespace {

QList<QRectF> screenFrames(const QList<QScreen *> &screens)
{
    QList<QRectF> frames;
    frames.reserve(screens.size());
    for (const QScreen *screen : screens)
        frames.append(screen->geometry());
    return frames;
}

QScreen *screenAt(qsizetype index)
{
    return index < 0 ? nullptr : QGuiApplication::screens().at(index);
}

QString pointText(const QPointF &point)
{
    return QStringLiteral("{%1, %2}").arg(point.x()).arg(point.y());
}

QString rectText(const QRectF &rect)
{
    return QStringLiteral("{%1, {%2, %3}}").arg(pointText(rect.topLeft())).arg(rect.width()).arg(rect.height());
}

} // namespace

qsizetype indexOfScreenFrameWithPoint(const QList<QRectF> &screenFrames, const QPointF &point)
{
    for (qsizetype i = 0; i < screenFrames.size(); ++i) {
        const QRectF &frame = screenFrames.at(i);
        // QRectF::contains() would also accept the right and bottom edges. With frames from 0 to
        // 1920 and 1920 to 3840, x = 1920 fails the first and matches the second.
        if (point.x() >= frame.left() && point.x() < frame.right() && point.y() >= frame.top()
            && point.y() < frame.bottom())
            return i;
    }
    return -1;
}

qsizetype indexOfScreenFrameWithRect(const QList<QRectF> &screenFrames, const QRectF &rect)
{
    qsizetype best = -1;
    qreal bestArea = 0;
    for (qsizetype i = 0; i < screenFrames.size(); ++i) {
        const QRectF shared = screenFrames.at(i).intersected(rect);
        const qreal area = shared.width() * shared.height();
        // Strictly greater keeps the earlier frame on a tie, and a frame that shares nothing, with
        // area 0, cannot replace the -1.
        if (area > bestArea) {
            best = i;
            bestArea = area;
        }
    }
    return best;
}

QScreen *screenWithPoint(const QPointF &point)
{
    QScreen *screen = screenAt(indexOfScreenFrameWithPoint(screenFrames(QGuiApplication::screens()), point));
    if (!screen)
        qCWarning(widgetsLog).noquote() << QStringLiteral("could not find screen with point %1").arg(pointText(point));
    return screen;
}

QScreen *screenWithRect(const QRectF &rect)
{
    QScreen *screen = screenAt(indexOfScreenFrameWithRect(screenFrames(QGuiApplication::screens()), rect));
    if (!screen)
        qCWarning(widgetsLog).noquote() << QStringLiteral("could not find screen with rect %1").arg(rectText(rect));
    return screen;
}
