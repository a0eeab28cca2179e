#include "MonthGridPackage.h"
#include "ScreenPicture.h"

#include "support/LegacyFileWriter.h"

#include <QDebug>
#include <QFile>

#include <algorithm>

#include <signal.h>

namespace {

// An old document of `count` events over 2025, each on every day by one
// generator and on every other day by a second, which no rule of one gives:
// an import of a second or more that stays on the main thread.
QByteArray repeatingOldDocument(int count)
{
    using namespace legacy;
    const RawDate first{2025, 1, 1};
    const RawDate last{2025, 12, 31};
    const GeneratorRecord daily{.base = first, .interval = {.days = 1}, .start = first, .end = last};
    const GeneratorRecord everyOtherDay{.base = first, .interval = {.days = 2}, .start = first, .end = last};
    QList<Hunk> hunks;
    for (quint32 number = 1; number <= quint32(count); ++number)
        hunks.append({"Evnt", number, eventRecord({.id = number, .text = "Walk", .instances = {{first}},
                                                   .generators = {daily, everyOtherDay}})});
    return document(hunks);
}

// How much of the panel shows the bar's fill, in pixels: those of the
// selection's blue.
int barFill(const QImage &screen, const QRect &panel)
{
    int filled = 0;
    for (int y = panel.top(); y <= panel.bottom(); ++y)
        for (int x = panel.left(); x <= panel.right(); ++x) {
            const QRgb pixel = screen.pixel(x, y);
            if (qBlue(pixel) - qRed(pixel) > 80)
                ++filled;
        }
    return filled;
}

// The program held stopped and let run a slice at a time: the import goes at
// the test's pace, seen at many points of its way on a fast machine as on a
// slow one. It runs on freely again at the end.
class ProgramPace
{
public:
    explicit ProgramPace(qint64 program) : m_program(pid_t(program)) { hold(); }
    ~ProgramPace() { ::kill(m_program, SIGCONT); }
    ProgramPace(const ProgramPace &) = delete;
    ProgramPace &operator=(const ProgramPace &) = delete;

    // Lets the program run until its main thread, where the import works,
    // has had a slice of the processor, or for a while where it waits on
    // something else: a slice of work, not of the clock, so a loaded machine
    // sees as many steps as an idle one.
    void step()
    {
        constexpr qint64 workNanoseconds = 50'000'000;
        constexpr qint64 waitMilliseconds = 500;
        const qint64 before = mainThreadWork();
        ::kill(m_program, SIGCONT);
        QElapsedTimer waited;
        waited.start();
        while (mainThreadWork() - before < workNanoseconds && waited.elapsed() < waitMilliseconds)
            QThread::msleep(1);
        hold();
    }

private:
    // The processor time the main thread has had, in nanoseconds.
    qint64 mainThreadWork() const
    {
        QFile schedule(QStringLiteral("/proc/%1/schedstat").arg(m_program));
        return schedule.open(QIODevice::ReadOnly) ? schedule.readAll().split(' ').value(0).toLongLong() : 0;
    }

    // Stopped once every thread of it is.
    void hold()
    {
        ::kill(m_program, SIGSTOP);
        Polling::until([this] {
            QFile status(QStringLiteral("/proc/%1/stat").arg(m_program));
            // "pid (name) state ...": the state follows the name's closing parenthesis.
            const QByteArray line = status.open(QIODevice::ReadOnly) ? status.readAll() : QByteArray();
            const qsizetype nameEnd = line.lastIndexOf(')');
            return nameEnd < 0 || line.mid(nameEnd + 2, 1) == "T";
        });
    }

    pid_t m_program;
};

} // namespace

// The previous version's import makes its events on the main thread: its
// status panel comes framed, over the document's window, and its bar moves
// while the events are made.
TEST(Program, ThePreviousVersionsImportShowsItsPanelOverTheWindowAndMovesItsBar)
{
    const FramedDisplay display(WindowFraming::ByWindowManager);
    ASSERT_TRUE(display.isRunning());
    ProgramSession session;
    const QString oldDocument = session.work(QStringLiteral("Old.ov4"));
    {
        QFile file(oldDocument);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(repeatingOldDocument(1000));
    }
    const XDoTool tool(display.name());
    session.start({monthGridPackage(session, QStringLiteral("Year"))}, display.name());
    const QString year = tool.waitForWindow(QStringLiteral("^Year"));
    ASSERT_FALSE(year.isEmpty());
    // The first run's welcome note comes up beside the window first.
    ASSERT_TRUE(firstRunWindowShown(tool));
    const QStringList before = tool.windows(QStringLiteral("^Orvane$"));
    tool.focus(year);
    // File ▸ Import ▸ Calendar of the Previous Version…, past the separator.
    tool.key(QStringLiteral("alt+f"));
    tool.key(QStringLiteral("i"));
    for (int item = 0; item < 6; ++item)
        tool.key(QStringLiteral("Down"));
    tool.key(QStringLiteral("Return"));
    const QString chooser = tool.waitForWindow(QStringLiteral("^Import a Calendar of the Previous Version"));
    ASSERT_FALSE(chooser.isEmpty());
    tool.focus(chooser);
    tool.type(oldDocument);
    std::vector<int> filled;
    {
        ProgramPace pace(session.processId());
        // The document brings no pictures: nothing is asked of the picture
        // library, and the import begins.
        tool.key(QStringLiteral("Return"));

        // The panel takes the keyboard, whatever its title, once the window
        // manager has framed and placed it.
        QString panel;
        ASSERT_TRUE(Polling::until([&] {
            pace.step();
            panel = tool.activeWindow();
            return !panel.isEmpty() && panel != year && panel != chooser
                   && !windowProperty(display.name(), panel, QStringLiteral("_NET_FRAME_EXTENTS")).isEmpty();
        })) << "the panel comes, framed";
        const QRect shown = tool.windowGeometry(panel);
        const QRect window = tool.windowGeometry(year);
        EXPECT_TRUE(window.contains(shown.center())) << "the panel is over the document's window";
        EXPECT_GT(shown.top(), 0) << "the panel is placed, not left in the screen's corner";

        QElapsedTimer watched;
        watched.start();
        std::vector<QRect> places;
        while (tool.isShown(panel) && watched.elapsed() < 600000) {
            const QImage screen = screenPicture(display.screenFile());
            if (!screen.isNull())
                filled.push_back(barFill(screen, shown & screen.rect()));
            places.push_back(tool.windowGeometry(panel));
            pace.step();
        }
        EXPECT_FALSE(tool.isShown(panel)) << "the import ends";
        // Read while the program is held: the panel is up at every reading.
        const auto moved = std::find_if(places.begin(), places.end(), [&](const QRect &place) { return place != shown; });
        EXPECT_TRUE(moved == places.end())
            << "the panel stays where it was placed: it went from " << QDebug::toString(shown).toStdString() << " to "
            << QDebug::toString(*moved).toStdString() << " at reading " << moved - places.begin();
    }
    ASSERT_GE(filled.size(), 3u) << "the import was over before the bar could be seen";
    // A bar that moves fills a quarter of its groove, 40 pixels by 15, long
    // before the end.
    EXPECT_GT(*std::max_element(filled.begin(), filled.end() - 1), filled.front() + 600)
        << "the bar stood still: " << testing::PrintToString(filled);

    tool.focus(year);
    tool.key(QStringLiteral("ctrl+q"));
    const QString save = tool.waitForWindowBesides(QStringLiteral("^Orvane$"), before);
    ASSERT_FALSE(save.isEmpty());
    tool.focus(save);
    // Don't Save: the button after the default one.
    tool.key(QStringLiteral("Tab"));
    tool.key(QStringLiteral("space"));
    EXPECT_EQ(session.waitForExit(), 0) << session.standardError().toStdString();
}
