#pragma once

#include "ProgramIdle.h"

#include "support/EndsWithTest.h"
#include "support/Polling.h"
#include "support/VirtualDisplay.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPoint>
#include <QRect>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>
#include <QSize>
#include <QThread>
#include <gtest/gtest.h>

#include <functional>

// The program as a user runs it, with its settings, data and home in
// temporary folders of the test's own, so runs never see the user's files
// nor each other's.
class ProgramSession
{
public:
    ProgramSession()
    {
        for (const char *folder : {"config", "data", "home", "work"})
            QDir(m_root.path()).mkpath(QLatin1String(folder));
    }
    ~ProgramSession()
    {
        if (m_program.state() != QProcess::NotRunning) {
            m_program.kill();
            m_program.waitForFinished(5000);
        }
    }

    QString work(const QString &name) const { return QDir(m_root.filePath(QStringLiteral("work"))).filePath(name); }

    QProcessEnvironment environment(const QString &display = {}) const
    {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("XDG_CONFIG_HOME"), m_root.filePath(QStringLiteral("config")));
        environment.insert(QStringLiteral("XDG_DATA_HOME"), m_root.filePath(QStringLiteral("data")));
        environment.insert(QStringLiteral("HOME"), m_root.filePath(QStringLiteral("home")));
        environment.remove(QStringLiteral("QT_QPA_PLATFORM"));
        environment.remove(QStringLiteral("WAYLAND_DISPLAY"));
        if (display.isEmpty()) {
            environment.remove(QStringLiteral("DISPLAY"));
        } else {
            environment.insert(QStringLiteral("DISPLAY"), display);
            environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
        }
        return environment;
    }

    // Starts the program (or another of ours); `run` waits for it to end.
    void start(const QStringList &arguments, const QString &display = {},
               const QString &program = QStringLiteral(ORVANE_PROGRAM))
    {
        m_program.setProcessEnvironment(environment(display));
        m_program.setWorkingDirectory(m_root.filePath(QStringLiteral("work")));
        // Files, not pipes: nothing reads a pipe while a test waits for a
        // window, and a program that fills one stops; a file can be read
        // while it runs, to tell why a window never came.
        m_program.setStandardOutputFile(m_root.filePath(QLatin1String(outputFile)));
        m_program.setStandardErrorFile(m_root.filePath(QLatin1String(errorsFile)));
        endWithTest(m_program);
        m_program.start(program, arguments);
        ASSERT_TRUE(m_program.waitForStarted(Polling::HangCapMilliseconds));
    }
    // The exit status, or -1 when it did not end in time (it is then killed).
    int waitForExit(int milliseconds = Polling::HangCapMilliseconds)
    {
        // Already over when an event loop of the test's saw it end.
        if (m_program.state() != QProcess::NotRunning && !m_program.waitForFinished(milliseconds)) {
            m_program.kill();
            m_program.waitForFinished(5000);
            return -1;
        }
        return m_program.exitStatus() == QProcess::NormalExit ? m_program.exitCode() : -1;
    }
    int run(const QStringList &arguments, const QString &display = {})
    {
        start(arguments, display);
        return waitForExit();
    }
    // As the system tells now: without an event loop in the test, the
    // process's own record learns of the end only when asked.
    bool isRunning() { return m_program.state() == QProcess::Running && !m_program.waitForFinished(0); }
    qint64 processId() const { return m_program.processId(); }
    QString standardOutput() const { return written(outputFile); }
    QString standardError() const { return written(errorsFile); }
    // Whether the program still runs, and what it said: for a window that never came.
    std::string state()
    {
        const QString running = isRunning() ? QStringLiteral("the program runs")
                                : m_program.exitStatus() == QProcess::CrashExit
                                    ? QStringLiteral("the program crashed")
                                    : QStringLiteral("the program ended with %1").arg(m_program.exitCode());
        return (running + QStringLiteral("; it said: ") + standardError()).toStdString();
    }

private:
    static constexpr const char *outputFile = "program-output.txt";
    static constexpr const char *errorsFile = "program-errors.txt";

    QString written(const char *name) const
    {
        QFile file(m_root.filePath(QLatin1String(name)));
        return file.open(QIODevice::ReadOnly) ? QString::fromLocal8Bit(file.readAll()) : QString();
    }

    QTemporaryDir m_root;
    QProcess m_program;
};

// Whether `test` (of a window, a process) comes true within the time; a
// wait for a state is Polling::until, with its cap for a hang.
inline bool comesTrueWithin(int milliseconds, const std::function<bool()> &test)
{
    return Polling::until(test, Polling::Events::LeftWaiting, std::chrono::milliseconds(milliseconds));
}

// xdotool on the virtual display: finding windows, giving one the focus,
// pressing keys, dragging with the mouse. Each wait is for a state, with
// the cap for a hang.
class XDoTool
{
public:
    explicit XDoTool(QString display) : m_display(std::move(display)) {}

    // The id of the first visible window whose title matches, waiting for it.
    QString waitForWindow(const QString &titlePattern, int milliseconds = Polling::HangCapMilliseconds) const
    {
        return waitForWindowBesides(titlePattern, {}, milliseconds);
    }
    // The same, passing over the windows `known` (others of the same title,
    // as the program's questions and notes all bear its name).
    QString waitForWindowBesides(const QString &titlePattern, const QStringList &known,
                                 int milliseconds = Polling::HangCapMilliseconds) const
    {
        QString found;
        Polling::until(
            [&] {
                const QStringList shown = windows(titlePattern);
                const auto unknown = std::find_if(shown.cbegin(), shown.cend(),
                                                  [&](const QString &window) { return !known.contains(window); });
                found = unknown == shown.cend() ? QString() : *unknown;
                return !found.isEmpty();
            },
            Polling::Events::LeftWaiting, std::chrono::milliseconds(milliseconds));
        return found;
    }
    // The ids of all visible windows whose titles match, now.
    QStringList windows(const QString &titlePattern) const
    {
        return run({QStringLiteral("search"), QStringLiteral("--onlyvisible"), QStringLiteral("--name"), titlePattern})
            .split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    }
    // Whether one is shown now.
    bool hasWindow(const QString &titlePattern) const { return !windows(titlePattern).isEmpty(); }
    // The window with the keyboard, titled or not, as the window manager
    // tells; without one, empty.
    QString activeWindow() const { return run({QStringLiteral("getactivewindow")}).trimmed(); }
    // The window with the keyboard, as the X server tells.
    QString focusedWindow() const { return run({QStringLiteral("getwindowfocus")}).trimmed(); }
    QString windowName(const QString &window) const
    {
        return run({QStringLiteral("getwindowname"), window}).trimmed();
    }
    // Whether the program of `window` has handled the keys and clicks sent so
    // far, and what they set going on its event loop (see ProgramIdle.h).
    bool caughtUp(const QString &window) const
    {
        bool known = false;
        const qint64 program = run({QStringLiteral("getwindowpid"), window}).trimmed().toLongLong(&known);
        return known && programIdle(program);
    }
    // Whether the window is on the screen, titled or not.
    bool isShown(const QString &window) const { return shownWindows().contains(window); }
    // Gives the window the keyboard and waits until its program has seen it
    // come, so that the keys sent next go to it; false when it did not
    // come, as to a window that went meanwhile.
    bool focus(const QString &window) const
    {
        run({QStringLiteral("windowfocus"), QStringLiteral("--sync"), window});
        return Polling::until([&] { return focusedWindow() == window || !isShown(window); })
               && focusedWindow() == window && caughtUp(window);
    }
    // Puts the window above the others, without giving it the keyboard.
    void raise(const QString &window) const { run({QStringLiteral("windowraise"), window}); }
    void key(const QString &keys) const { run({QStringLiteral("key"), QStringLiteral("--delay"), QStringLiteral("50"), keys}); }
    // Keeps `modifier` down while `steps` run, as a hand holds a key while
    // choosing from a menu.
    template <typename Steps>
    void holding(const QString &modifier, Steps steps) const
    {
        run({QStringLiteral("keydown"), modifier});
        steps();
        run({QStringLiteral("keyup"), modifier});
    }
    // Types the text into the window with the keyboard focus.
    void type(const QString &text) const { run({QStringLiteral("type"), QStringLiteral("--delay"), QStringLiteral("50"), text}); }
    // Drags with the left button from `from`, in the window's own pixels, by
    // `by`, in `steps` moves a little apart in time, as a hand would.
    void drag(const QString &window, const QPoint &from, const QPoint &by, int steps = 6) const
    {
        run({QStringLiteral("mousemove"), QStringLiteral("--window"), window, QString::number(from.x()),
             QString::number(from.y())});
        run({QStringLiteral("mousedown"), QStringLiteral("1")});
        for (int step = 1; step <= steps; ++step) {
            const QPoint at = from + by * step / steps;
            QThread::msleep(40);
            run({QStringLiteral("mousemove"), QStringLiteral("--window"), window, QString::number(at.x()),
                 QString::number(at.y())});
        }
        QThread::msleep(40);
        run({QStringLiteral("mouseup"), QStringLiteral("1")});
    }
    // The window's size in pixels.
    QSize windowSize(const QString &window) const { return windowGeometry(window).size(); }
    // Where the window's contents stand on the screen, without any frame.
    QRect windowGeometry(const QString &window) const
    {
        const QString shape = run({QStringLiteral("getwindowgeometry"), QStringLiteral("--shell"), window});
        QRect geometry;
        for (const QString &line : shape.split(QLatin1Char('\n'))) {
            const QString value = line.section(QLatin1Char('='), 1);
            if (line.startsWith(QLatin1String("X=")))
                geometry.moveLeft(value.toInt());
            else if (line.startsWith(QLatin1String("Y=")))
                geometry.moveTop(value.toInt());
            else if (line.startsWith(QLatin1String("WIDTH=")))
                geometry.setWidth(value.toInt());
            else if (line.startsWith(QLatin1String("HEIGHT=")))
                geometry.setHeight(value.toInt());
        }
        return geometry;
    }
    // Moves the window as the user would drag it, its top-left corner to `to`.
    void moveWindow(const QString &window, const QPoint &to) const
    {
        run({QStringLiteral("windowmove"), QStringLiteral("--sync"), window, QString::number(to.x()),
             QString::number(to.y())});
    }
    void resizeWindow(const QString &window, const QSize &size) const
    {
        run({QStringLiteral("windowsize"), QStringLiteral("--sync"), window, QString::number(size.width()),
             QString::number(size.height())});
    }
    // A click at a point of a window, in its own coordinates; `clicks` 2 for a double click.
    // The server moves the pointer before it presses the button, in the
    // order they are asked for; xdotool's --sync would wait for ever for a
    // pointer already there, as it is when a program's window comes back
    // where its last one stood.
    void click(const QString &window, int x, int y, int clicks = 1) const
    {
        run({QStringLiteral("mousemove"), QStringLiteral("--window"), window,
             QString::number(x), QString::number(y), QStringLiteral("click"), QStringLiteral("--repeat"),
             QString::number(clicks), QStringLiteral("--delay"), QStringLiteral("80"), QStringLiteral("1")});
    }

    // A click of the right button, which asks for a contextual menu.
    void contextClick(const QString &window, int x, int y) const
    {
        run({QStringLiteral("mousemove"), QStringLiteral("--window"), window, QString::number(x), QString::number(y),
             QStringLiteral("click"), QStringLiteral("3")});
    }
    // The titles of the windows on the screen now, for a message.
    std::string shownTitles() const
    {
        QStringList titles;
        for (const QString &window : shownWindows())
            titles << QLatin1Char('"') + windowName(window) + QLatin1Char('"');
        return titles.join(QLatin1String(", ")).toStdString();
    }
    // The ids of all windows on the screen now, titled or not (menus too).
    QStringList shownWindows() const
    {
        return run({QStringLiteral("search"), QStringLiteral("--onlyvisible"), QStringLiteral("--class"), QStringLiteral(".")})
            .split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    }

private:
    QString run(const QStringList &arguments) const
    {
        QProcess tool;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("DISPLAY"), m_display);
        tool.setProcessEnvironment(environment);
        tool.start(QStringLiteral(XDOTOOL_PROGRAM), arguments);
        if (!tool.waitForFinished(Polling::HangCapMilliseconds)) {
            tool.kill();
            tool.waitForFinished(2000);
            return {};
        }
        return QString::fromLocal8Bit(tool.readAllStandardOutput());
    }

    QString m_display;
};

// The window of `titlePattern`, answering on the way the question a new
// calendar made late in a year asks (which year it starts in) with its
// default answer, whenever it comes; each question once, as one answered
// may still show for a moment, and a Return meant for it would go to the
// window behind. Only a window still so titled once the program has caught
// up is taken for the question: a window shown before its title was set
// bears the program's name for a moment.
inline QString waitPastYearQuestion(const XDoTool &tool, const QString &titlePattern)
{
    QStringList answered;
    QString found;
    Polling::until([&] {
        found = tool.waitForWindow(titlePattern, 0);
        if (!found.isEmpty())
            return true;
        if (const QString question = tool.waitForWindowBesides(QStringLiteral("^Orvane$"), answered, 0);
            !question.isEmpty() && tool.focus(question) && tool.windowName(question) == QLatin1String("Orvane")) {
            tool.key(QStringLiteral("Return"));
            answered << question;
        }
        return false;
    });
    return found;
}

// A first run shows, after the documents it opens, the window that offers
// to copy pictures from older files, which takes the keyboard. Waits until
// it has, so that it takes nothing from what a test does next.
inline bool firstRunWindowShown(const XDoTool &tool)
{
    const QString mover = tool.waitForWindow(QStringLiteral("^Copy Pictures from Older Files$"));
    return !mover.isEmpty() && tool.caughtUp(mover) && Polling::until([&] { return tool.focusedWindow() == mover; });
}

// A new event made by a double click on the page, which stands at the
// window's left, titled by what is typed once its title is being edited;
// Return ends the edit.
inline void makeEventByDoubleClick(const XDoTool &tool, const QString &window, const QString &title)
{
    ASSERT_TRUE(tool.focus(window));
    const QSize size = tool.windowSize(window);
    // The title marks the change ("Year* — Orvane").
    const auto marked = [&] { return tool.windowName(window).contains(QLatin1Char('*')); };
    // A loaded machine may hold the tool up between the two clicks for
    // longer than a double click lasts: the program then sees two clicks,
    // which select the day, and once it has, the double click is made again.
    for (int attempt = 0; attempt < 3 && !marked(); ++attempt) {
        tool.click(window, size.width() / 4, size.height() / 2, 2);
        ASSERT_TRUE(tool.caughtUp(window));
    }
    ASSERT_TRUE(Polling::until(marked)) << "the double click made an event";
    ASSERT_TRUE(tool.caughtUp(window));
    tool.type(title);
    tool.key(QStringLiteral("Return"));
}

// What the clipboard of the virtual display holds as `target` (TARGETS
// lists the types it offers); empty when xclip does not answer, or hangs.
inline QByteArray clipboardData(const QString &display, const QString &target)
{
    QProcess xclip;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("DISPLAY"), display);
    xclip.setProcessEnvironment(environment);
    xclip.start(QStringLiteral(XCLIP_PROGRAM),
                {QStringLiteral("-selection"), QStringLiteral("clipboard"), QStringLiteral("-t"), target,
                 QStringLiteral("-o")});
    if (!xclip.waitForFinished(Polling::HangCapMilliseconds)) {
        xclip.kill();
        xclip.waitForFinished(2000);
        return {};
    }
    return xclip.readAllStandardOutput();
}

// Ctrl+S pressed where the keyboard is; whether `file` is written again.
inline bool savePressWritesAgain(const XDoTool &tool, const QString &file,
                                 int milliseconds = Polling::HangCapMilliseconds)
{
    const QDateTime before = QFileInfo(file).lastModified();
    tool.key(QStringLiteral("ctrl+s"));
    return comesTrueWithin(milliseconds, [&] { return QFileInfo(file).lastModified() > before; });
}

// Ctrl+S in `window`, waiting until the package's store is written after
// `started`, then Ctrl+Q.
inline void saveAndQuit(const XDoTool &tool, const QString &window, ProgramSession &session, const QString &store,
                        const QDateTime &started)
{
    tool.focus(window);
    tool.key(QStringLiteral("ctrl+s"));
    Polling::until([&] { return QFileInfo(store).lastModified() >= started; });
    tool.key(QStringLiteral("ctrl+q"));
    session.waitForExit();
}
