#pragma once

#include "ProgramSession.h"

#include <QMargins>
#include <QRect>

#include <cmath>

// What an X tool (xprop, xwininfo) prints on the display; empty when it
// does not answer, or hangs.
inline QString xTool(const QString &display, const QString &program, const QStringList &arguments)
{
    QProcess tool;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("DISPLAY"), display);
    tool.setProcessEnvironment(environment);
    tool.start(program, arguments);
    if (!tool.waitForFinished(Polling::HangCapMilliseconds)) {
        tool.kill();
        tool.waitForFinished(2000);
        return {};
    }
    return QString::fromLatin1(tool.readAllStandardOutput());
}

inline QString xprop(const QString &display, const QStringList &arguments)
{
    return xTool(display, QStringLiteral(XPROP_PROGRAM), arguments);
}

// The window ids, in decimal as xdotool names them, after the "#" of a
// property of windows ("NAME(WINDOW): window id # 0x400006, 0x40000d").
inline QStringList windowIdsOf(const QString &property)
{
    QStringList ids;
    for (const QString &hex : property.section(QLatin1Char('#'), 1).split(QLatin1Char(','), Qt::SkipEmptyParts))
        ids.append(QString::number(hex.trimmed().toULongLong(nullptr, 16)));
    return ids;
}

// The windows the window manager manages, from the bottom of the stack up.
inline QStringList windowsBottomToTop(const QString &display)
{
    return windowIdsOf(xprop(display, {QStringLiteral("-root"), QStringLiteral("_NET_CLIENT_LIST_STACKING")}));
}

// The window the window stands on (WM_TRANSIENT_FOR); empty for none.
inline QString transientParentOf(const QString &display, const QString &window)
{
    return windowIdsOf(xprop(display, {QStringLiteral("-id"), window, QStringLiteral("WM_TRANSIENT_FOR")})).value(0);
}

// The window's opacity as the window manager reads it from the window's
// property; a window without the property is opaque.
inline qreal windowOpacity(const QString &display, const QString &window)
{
    // "_NET_WM_WINDOW_OPACITY = 644245094", or that it is not found.
    const QString shown = xprop(display, {QStringLiteral("-id"), window, QStringLiteral("-notype"),
                                          QStringLiteral("_NET_WM_WINDOW_OPACITY")});
    if (shown.isEmpty())
        return -1;
    bool read = false;
    const quint32 value = shown.section(QLatin1Char('='), 1).trimmed().toUInt(&read);
    return read ? value / qreal(0xffffffffu) : 1.0;
}

// Waits until the window's opacity is `expected`; answers the last one read.
inline qreal waitForOpacity(const QString &display, const QString &window, qreal expected,
                            int milliseconds = Polling::HangCapMilliseconds)
{
    qreal opacity = -1;
    comesTrueWithin(milliseconds, [&] {
        opacity = windowOpacity(display, window);
        return std::abs(opacity - expected) <= 0.01;
    });
    return opacity;
}

// A window as the X server shows it: where its contents stand on the
// screen, and what the window manager's frame adds around them (nothing
// without a window manager).
struct WindowOnScreen
{
    QRect contents;
    QMargins frameExtents;

    QRect frame() const { return contents.marginsAdded(frameExtents); }
};

inline WindowOnScreen windowOnScreen(const QString &display, const QString &window)
{
    WindowOnScreen shown;
    for (const QString &line : xTool(display, QStringLiteral(XWININFO_PROGRAM), {QStringLiteral("-id"), window})
                                   .split(QLatin1Char('\n'))) {
        const int value = line.section(QLatin1Char(':'), 1).trimmed().toInt();
        if (line.contains(QLatin1String("Absolute upper-left X")))
            shown.contents.moveLeft(value);
        else if (line.contains(QLatin1String("Absolute upper-left Y")))
            shown.contents.moveTop(value);
        else if (line.contains(QLatin1String("Width:")))
            shown.contents.setWidth(value);
        else if (line.contains(QLatin1String("Height:")))
            shown.contents.setHeight(value);
    }
    // "_NET_FRAME_EXTENTS = 1, 1, 22, 4": left, right, top, bottom.
    const QStringList extents =
        xprop(display, {QStringLiteral("-id"), window, QStringLiteral("-notype"), QStringLiteral("_NET_FRAME_EXTENTS")})
            .section(QLatin1Char('='), 1)
            .split(QLatin1Char(','));
    if (extents.size() == 4)
        shown.frameExtents = QMargins(extents[0].trimmed().toInt(), extents[2].trimmed().toInt(),
                                      extents[1].trimmed().toInt(), extents[3].trimmed().toInt());
    return shown;
}
