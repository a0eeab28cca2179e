#pragma once

#include "ProgramSession.h"
#include "WindowProperties.h"

#include "support/EndsWithTest.h"

#include <QFile>
#include <QImage>
#include <QProcess>
#include <QProcessEnvironment>
#include <QThread>
#include <QtEndian>

#include <optional>

// What the virtual display's screen shows, read from the window dump the X
// server keeps (a header of 32-bit fields, a colour map, then the rows of
// 32-bit pixels). A null picture when the dump is not one of those.
inline QImage screenPicture(const QString &screenFile)
{
    QFile file(screenFile);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    const QByteArray dump = file.readAll();
    constexpr int Fields = 25;
    if (dump.size() < Fields * 4)
        return {};
    // The header is in the server's byte order; its version field tells which.
    const bool bigEndian = qFromBigEndian<quint32>(dump.constData() + 4) == 7;
    const auto field = [&](int index) {
        const char *at = dump.constData() + index * 4;
        return bigEndian ? qFromBigEndian<quint32>(at) : qFromLittleEndian<quint32>(at);
    };
    enum { HeaderSize = 0, Width = 4, Height = 5, BitsPerPixel = 11, BytesPerLine = 12, ColourCount = 19 };
    const qint64 start = qint64(field(HeaderSize)) + qint64(field(ColourCount)) * 12;
    const int width = int(field(Width));
    const int height = int(field(Height));
    const int stride = int(field(BytesPerLine));
    if (field(BitsPerPixel) != 32 || width <= 0 || height <= 0 || stride < width * 4 ||
        start + qint64(stride) * height > dump.size())
        return {};
    QImage picture(width, height, QImage::Format_RGB32);
    for (int row = 0; row < height; ++row)
        memcpy(picture.scanLine(row), dump.constData() + start + qint64(row) * stride, size_t(width) * 4);
    return picture;
}

// The value of a window's property, as xprop writes it after "=" (for a
// list, its items and commas); empty when the window has none.
inline QString windowProperty(const QString &display, const QString &window, const QString &property)
{
    // "NAME = value", or "NAME:  not found."
    const QString shown = xprop(display, {QStringLiteral("-id"), window, QStringLiteral("-notype"), property});
    return shown.contains(QLatin1Char('=')) ? shown.section(QLatin1Char('='), 1).trimmed() : QString();
}

// A window manager on the virtual display, for the tests where frames and
// their placement matter; stopped by its process id.
class WindowManager
{
public:
    explicit WindowManager(const QString &display)
    {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("DISPLAY"), display);
        m_manager.setProcessEnvironment(environment);
        endWithTest(m_manager);
        m_manager.start(QStringLiteral(OPENBOX_PROGRAM), {QStringLiteral("--sm-disable")});
        // It takes the screen over before the program's windows come: then
        // it names itself on the root window.
        m_tookOver = m_manager.waitForStarted(Polling::HangCapMilliseconds) && Polling::until([&] {
            return xprop(display, {QStringLiteral("-root"), QStringLiteral("_NET_SUPPORTING_WM_CHECK")})
                .contains(QLatin1String("window id"));
        });
    }
    ~WindowManager()
    {
        m_manager.terminate();
        if (!m_manager.waitForFinished(5000))
            m_manager.kill();
        m_manager.waitForFinished(5000);
    }
    WindowManager(const WindowManager &) = delete;
    WindowManager &operator=(const WindowManager &) = delete;

    bool isRunning() const { return m_tookOver && m_manager.state() == QProcess::Running; }

private:
    QProcess m_manager;
    bool m_tookOver = false;
};

// Whether a window manager frames and places the program's windows.
enum class WindowFraming {
    None,
    ByWindowManager,
};

inline const char *describe(WindowFraming framing)
{
    return framing == WindowFraming::ByWindowManager ? "with a window manager" : "without one";
}

// A virtual display with, when asked for, a window manager on it; both stop
// with it.
class FramedDisplay
{
public:
    explicit FramedDisplay(WindowFraming framing)
    {
        if (framing == WindowFraming::ByWindowManager && m_display.isRunning())
            m_manager.emplace(m_display.name());
    }

    bool isRunning() const { return m_display.isRunning() && (!m_manager || m_manager->isRunning()); }
    QString name() const { return m_display.name(); }
    QString screenFile() const { return m_display.screenFile(); }

private:
    VirtualDisplay m_display;
    std::optional<WindowManager> m_manager;
};
