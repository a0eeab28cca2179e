#include "MonthGridPackage.h"
#include "ScreenPicture.h"

#include "exchange/calendars/HostileCalendarFiles.h"

#include <QDir>
#include <QFile>

#include <iostream>
#include <optional>

#include <signal.h>
#include <unistd.h>

namespace {

// The processor time all the program's threads have spent, in
// milliseconds; -1 once it is gone.
qint64 programWork(qint64 program)
{
    QFile stat(QStringLiteral("/proc/%1/stat").arg(program));
    if (!stat.open(QIODevice::ReadOnly))
        return -1;
    // "pid (name) state ...": utime and stime are the 12th and 13th fields
    // from the state on.
    const QByteArray line = stat.readAll();
    const QList<QByteArray> fields = line.mid(line.lastIndexOf(')') + 2).split(' ');
    if (fields.size() < 13)
        return -1;
    return (fields.at(11).toLongLong() + fields.at(12).toLongLong()) * 1000 / sysconf(_SC_CLK_TCK);
}

// How the file reaches the reading: chosen in File ▸ Import ▸ Calendar
// Files…, or lying in the user's holiday folder when File ▸ Import ▸
// Holidays… reads the lists there.
enum class Way { CalendarFile, HolidayList };

struct ImportRoute
{
    Way way;
    const char *name;
    // Downs from the Import menu's first item.
    int menuDowns;
};

const ImportRoute ImportRoutes[] = {
    {Way::CalendarFile, "as a calendar file", 1},
    {Way::HolidayList, "as a holiday list", 5},
};

QString placeFile(const ProgramSession &session, const ImportRoute &route, const QByteArray &text)
{
    QString path = session.work(QStringLiteral("Hostile.ics"));
    if (route.way == Way::HolidayList) {
        const QDir data(session.environment().value(QStringLiteral("XDG_DATA_HOME")));
        data.mkpath(QStringLiteral("Orvane/Orvane/Holidays"));
        path = data.filePath(QStringLiteral("Orvane/Orvane/Holidays/Hostile.ics"));
    }
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly) && file.write(text) == text.size());
    return path;
}

// The program held still while the test reads where it stands and sends
// it the Escape: what it spends after Cancel is counted from that point.
class HeldProgram
{
public:
    explicit HeldProgram(qint64 program) : m_program(pid_t(program)) { ::kill(m_program, SIGSTOP); }
    ~HeldProgram() { ::kill(m_program, SIGCONT); }
    HeldProgram(const HeldProgram &) = delete;
    HeldProgram &operator=(const HeldProgram &) = delete;

private:
    pid_t m_program;
};

// The program on a display of its own, a calendar of 2025 open, importing
// the file by its route up to the reading's status panel.
class WindowImport
{
public:
    WindowImport(const ImportRoute &route, const QByteArray &text)
        : m_route(route)
        , m_path(placeFile(m_session, route, text))
        , m_tool(m_display.name())
    {
    }

    // From the menu to the panel, which has the keyboard once it is framed.
    void begin()
    {
        ASSERT_TRUE(m_display.isRunning());
        m_session.start({monthGridPackage(m_session, QStringLiteral("Year"))}, m_display.name());
        m_window = m_tool.waitForWindow(QStringLiteral("^Year"));
        ASSERT_FALSE(m_window.isEmpty()) << m_session.state();
        ASSERT_TRUE(firstRunWindowShown(m_tool));
        m_notesBefore = m_tool.windows(QStringLiteral("^Orvane$"));
        ASSERT_TRUE(m_tool.focus(m_window));
        m_tool.key(QStringLiteral("alt+f"));
        m_tool.key(QStringLiteral("i"));
        for (int item = 0; item < m_route.menuDowns; ++item)
            m_tool.key(QStringLiteral("Down"));
        QString chooser;
        if (m_route.way == Way::CalendarFile) {
            m_tool.key(QStringLiteral("Return"));
            chooser = m_tool.waitForWindow(QStringLiteral("^Import Calendars"));
            ASSERT_FALSE(chooser.isEmpty());
            ASSERT_TRUE(m_tool.focus(chooser));
            m_tool.type(m_path);
        }
        m_atStart = work();
        m_tool.key(QStringLiteral("Return"));
        ASSERT_TRUE(comesTrueWithin(120000, [&] {
            m_panel = m_tool.activeWindow();
            return !m_panel.isEmpty() && m_panel != m_window && m_panel != chooser
                   && !windowProperty(m_display.name(), m_panel, QStringLiteral("_NET_FRAME_EXTENTS")).isEmpty();
        })) << "the panel comes, framed";
    }

    // The processor time spent since the import was chosen, in milliseconds.
    qint64 work() const { return programWork(m_session.processId()) - m_atStart; }
    qint64 program() const { return m_session.processId(); }
    bool panelShown() const { return m_tool.isShown(m_panel); }
    void press(const QString &keys) const { m_tool.key(keys); }
    // Whether a note or the holidays to tick came after the panel.
    bool saidAnything() const
    {
        return m_tool.windows(QStringLiteral("^Orvane$")) != m_notesBefore
               || m_tool.hasWindow(QStringLiteral("^Import Holidays"));
    }
    // Quits; 0 when it ended at once, asking nothing as nothing was added.
    int quit()
    {
        if (!m_tool.focus(m_window))
            return -1;
        m_tool.key(QStringLiteral("ctrl+q"));
        return m_session.waitForExit(60000);
    }
    std::string state() { return m_session.state(); }

private:
    const FramedDisplay m_display{WindowFraming::ByWindowManager};
    ProgramSession m_session;
    const ImportRoute &m_route;
    const QString m_path;
    const XDoTool m_tool;
    QString m_window;
    QString m_panel;
    QStringList m_notesBefore;
    qint64 m_atStart = 0;
};

} // namespace

// Cancel pressed in the status panel of a calendar file's or holiday
// list's import, a quarter and half of the way into the reading of a file
// made to keep one of its phases busy (judged on the processor time a whole
// reading of it took in the window), ends the reading: the program spends
// less than a second of processor time after it, then stands still, and
// adds nothing nor says anything. A reading that went on spends seconds.
TEST(Program, CancelInTheImportPanelEndsTheReadingOfEachHostileFile)
{
    for (const HostileCalendarFile &hostile : HostileCalendarFiles) {
        const QByteArray text = hostile.text();
        for (const ImportRoute &route : ImportRoutes) {
            SCOPED_TRACE(std::string(hostile.name) + ' ' + route.name);
            qint64 reading = 0;
            {
                WindowImport whole(route, text);
                ASSERT_NO_FATAL_FAILURE(whole.begin());
                ASSERT_TRUE(comesTrueWithin(300000, [&] { return !whole.panelShown(); })) << whole.state();
                reading = whole.work();
            }
            std::cout << hostile.name << ' ' << route.name << ": the whole reading " << reading
                      << " ms of processor time\n";
            for (const int quarters : {1, 2}) {
                // A reading can run faster than the one measured (its file
                // cached, the machine less busy): one that ends before its
                // Cancel point is made again with the point at half of it.
                std::optional<WindowImport> cancelled;
                qint64 atCancel = -1;
                for (qint64 cancelAt = reading * quarters / 4; atCancel < 0 && cancelAt >= reading / 64;
                     cancelAt /= 2) {
                    cancelled.emplace(route, text);
                    ASSERT_NO_FATAL_FAILURE(cancelled->begin());
                    ASSERT_TRUE(comesTrueWithin(300000, [&] {
                        return !cancelled->panelShown() || cancelled->work() >= cancelAt;
                    })) << "the reading stands still";
                    const HeldProgram held(cancelled->program());
                    if (cancelled->panelShown()) {
                        atCancel = cancelled->work();
                        cancelled->press(QStringLiteral("Escape"));
                    }
                }
                ASSERT_GE(atCancel, 0) << "every reading ended before its Cancel";
                // The work after Cancel, about a tenth of a second of the
                // clock apart, until the panel has gone and the program has
                // spent nothing for a second.
                QList<qint64> sinceCancel;
                const bool stood = comesTrueWithin(300000, [&] {
                    QThread::msleep(50);
                    sinceCancel.append(cancelled->work() - atCancel);
                    const qsizetype count = sinceCancel.size();
                    return !cancelled->panelShown() && count > 10 && sinceCancel.at(count - 11) == sinceCancel.last();
                });
                std::cout << "  Cancel at " << atCancel << " ms; the work after it, every tenth of a second:";
                for (const qint64 work : sinceCancel)
                    std::cout << ' ' << work;
                std::cout << '\n';
                ASSERT_TRUE(stood) << "the program still works five minutes after Cancel";
                EXPECT_LT(sinceCancel.last(), 1000) << "the reading went on after Cancel";
                EXPECT_FALSE(cancelled->saidAnything()) << "a Cancel that kept nothing says nothing";
                EXPECT_EQ(cancelled->quit(), 0) << "the program asked to save what Cancel left out";
            }
        }
    }
}
