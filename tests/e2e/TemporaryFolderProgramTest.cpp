// Runs that end by themselves (the program's one-shot runs and every tool)
// and runs ended by a signal leave nothing in the temporary folder: each
// run is given a temporary folder of its own, listed before and after it.
#include "MonthGridPackage.h"

#include "support/LegacyFileWriter.h"
#include "support/StallingServer.h"

#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <csignal>
#include <string>

namespace {

// A temporary folder a run is given as its system's own (TMPDIR), and
// what it holds.
class GivenTemporaryFolder
{
public:
    // Valid only while this object lives: the folder and whatever is left in it go when it is
    // destroyed, so a listing has to be taken before then.
    QString path() const { return m_folder.path(); }
    // Every entry below it, a line each.
    std::string listing() const
    {
        // An untouched folder gives an empty string, which is what the tests compare with. A
        // folder "a" holding a file "b" gives the two lines "a" and "a/b", in whatever order the
        // file system yields them.
        QStringList found;
        // Hidden and System bring in dot files, sockets and broken links, which a plain listing
        // would pass over and so count as nothing left.
        for (QDirIterator it(path(), QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                             QDirIterator::Subdirectories);
             it.hasNext();)
            found << QDir(path()).relativeFilePath(it.next());
        return found.join(u'\n').toStdString();
    }

private:
    // Made in the test process's own temporary folder, since TMPDIR is changed only in the
    // environment of the started process.
    QTemporaryDir m_folder;
};

// One row of the table below: a program, how it is called and how it must end.
struct OneRun
{
    const char *what;
    QString program;
    QStringList arguments;
    // The exit code expected: 0 for a run that does its work, 2 for the refused calls and the
    // missing document.
    int status;
    // Rows that leave this out get no display name in their environment.
    bool onDisplay = false;
};

QProcessEnvironment environmentWith(const ProgramSession &session, const GivenTemporaryFolder &temporary,
                                    const QString &display)
{
    QProcessEnvironment environment = session.environment(display);
    environment.insert(QStringLiteral("TMPDIR"), temporary.path());
    // As a desktop session has it: without it, Qt would make one in the
    // temporary folder, which is none of the program's doing.
    const QString runtime = session.work(QStringLiteral("runtime"));
    // Succeeds as well when the folder is already there, so the runs of one session share it. It
    // lies in the work folder, outside the listed one.
    QDir().mkpath(runtime);
    // Qt expects a runtime folder that its owner alone can enter, and complains of other
    // permissions.
    QFile::setPermissions(runtime, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime);
    return environment;
}

// Returns as soon as the process is launched; the caller waits for it, and must keep the temporary
// folder alive until it has ended.
void startIn(QProcess &process, const ProgramSession &session, const GivenTemporaryFolder &temporary,
             const QString &program, const QStringList &arguments, const QString &display = {})
{
    process.setProcessEnvironment(environmentWith(session, temporary, display));
    process.setWorkingDirectory(session.work(QString()));
    // Error output joins standard output, so the readAll() in a failure message shows both.
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(program, arguments);
    // A run that reads its standard input meets the end of it at once instead of waiting for input
    // until the time limit.
    process.closeWriteChannel();
}

// The event's picture number 7 matches the number of the PICT resource, which ties the two
// together. Its day, 3 March 2004, lies within the twelve months from 2004-01 that the import asks
// for.
QString oldDocumentWithAPicture(const ProgramSession &session)
{
    using namespace legacy;
    const QByteArray picture =
        Picture(2, QRect(0, 0, 8, 1)).bitmap(QRect(0, 0, 8, 1), {QByteArray(1, '\x0F')}, false).data();
    EventRecord dentist;
    dentist.text = "Dentist";
    dentist.pictureID = 7;
    dentist.instances = {{{2004, 3, 3}}};
    const QString path = session.work(QStringLiteral("Family.ov4"));
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(document({{"PICT", 7, picture}, {"Evnt", 1, eventRecord(dentist)}}));
    return path;
}

// The bytes are written as given, with no line-ending translation, so the calendar's "\r\n" stays.
// The file is closed on return, before a run can read it.
QString writtenFile(const ProgramSession &session, const QString &name, const QByteArray &text)
{
    const QString path = session.work(name);
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(text);
    return path;
}

} // namespace

TEST(Program, OneShotRunsAndToolsLeaveNothingInTheTemporaryFolder)
{
    const VirtualDisplay display;
    ASSERT_TRUE(display.isRunning());
    ProgramSession session;
    const QString year = monthGridPackage(session, QStringLiteral("Year"));
    const QString oldDocument = oldDocumentWithAPicture(session);
    // Weekly from 6 January, four times: 6, 13, 20 and 27 January, all within the import's twelve
    // months from 2025-01.
    const QString calendarFile = writtenFile(session, QStringLiteral("events.ics"),
                                             "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//Test//EN\r\n"
                                             "BEGIN:VEVENT\r\nUID:swim@example.org\r\nDTSTAMP:20250101T000000Z\r\n"
                                             "DTSTART;VALUE=DATE:20250106\r\nRRULE:FREQ=WEEKLY;COUNT=4\r\n"
                                             "SUMMARY:Swim\r\nEND:VEVENT\r\nEND:VCALENDAR\r\n");
    const QString eventLines = writtenFile(session, QStringLiteral("events.txt"), "20250106\t\tSwim\n");
    const QString pdf = session.work(QStringLiteral("out.pdf"));
    const QString orvane = QStringLiteral(ORVANE_PROGRAM);
    const QString importEvents = QStringLiteral(IMPORT_EVENTS_PROGRAM);

    // Every output path named here is in the session's work folder, so a run's wanted results
    // never show up in the listing of its temporary folder.
    const OneRun runs[] = {
        {"a print of a saved document", orvane, {QStringLiteral("--print-pdf"), pdf, year}, 0},
        {"a print of a new document", orvane, {QStringLiteral("--print-pdf"), pdf}, 0},
        {"a print of a missing document", orvane,
         {QStringLiteral("--print-pdf"), pdf, session.work(QStringLiteral("Missing.orvane"))}, 2},
        {"a screenshot", orvane, {QStringLiteral("--screenshot"), session.work(QStringLiteral("shot.png")), year}, 0,
         true},
        {"an import of a calendar file, saved", importEvents,
         {QStringLiteral("--from"), QStringLiteral("2025-01"), QStringLiteral("--months"), QStringLiteral("12"),
          QStringLiteral("--ics"), calendarFile, QStringLiteral("--save"), session.work(QStringLiteral("Imported"))},
         0},
        {"an import of an old document whose pictures go to a temporary folder", importEvents,
         {QStringLiteral("--from"), QStringLiteral("2004-01"), QStringLiteral("--months"), QStringLiteral("12"),
          QStringLiteral("--ov4"), oldDocument, QStringLiteral("--no-library")},
         0},
        {"an import refused", importEvents, {QStringLiteral("--frobnicate")}, 2},
        {"an export of events", QStringLiteral(EXPORT_EVENTS_PROGRAM),
         {QStringLiteral("--document"), year, QStringLiteral("--out"), session.work(QStringLiteral("out.txt"))}, 0},
        {"a web export", QStringLiteral(EXPORT_WEB_PROGRAM),
         {QStringLiteral("--document"), year, QStringLiteral("--out"), session.work(QStringLiteral("web/index.html")),
          QStringLiteral("--range"), QStringLiteral("current"), QStringLiteral("--no-shrink")},
         0},
        {"a publishing refused", QStringLiteral(PUBLISH_WEB_PROGRAM), {QStringLiteral("--check")}, 2},
        {"pages drawn", QStringLiteral(RENDER_PAGE_PROGRAM),
         {QStringLiteral("--events"), eventLines, QStringLiteral("--from"), QStringLiteral("2025-01"),
          QStringLiteral("--pages"), QStringLiteral("1"), QStringLiteral("--png"), session.work(QStringLiteral("png"))},
         0},
        {"an old document read", QStringLiteral(OV4_DUMP_PROGRAM), {oldDocument}, 0},
        {"a resource file refused", QStringLiteral(CLASSIC_ICONS_PROGRAM),
         {eventLines, QStringLiteral("--out"), session.work(QStringLiteral("icons"))}, 2},
        {"rules expanded", QStringLiteral(EXPAND_RULE_PROGRAM), {}, 0},
        {"the panels' help", QStringLiteral(PANEL_HARNESS_PROGRAM), {QStringLiteral("--help")}, 0, true},
    };
    for (const OneRun &run : runs) {
        SCOPED_TRACE(run.what);
        // A new folder for each run, so that one run's leftovers are not blamed on the next.
        // Declared before the process, it is also destroyed after it.
        const GivenTemporaryFolder temporary;
        QProcess process;
        startIn(process, session, temporary, run.program, run.arguments, run.onDisplay ? display.name() : QString());
        // Five minutes at most. A program that cannot be started fails here too, and the remaining
        // rows are then not run.
        ASSERT_TRUE(process.waitForFinished(300000));
        // Checked beside the exit code because that code means something only after a normal exit.
        EXPECT_EQ(process.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(process.exitCode(), run.status) << process.readAll().toStdString();
        EXPECT_EQ(temporary.listing(), "");
    }
}

TEST(Program, AToolEndedByASignalLeavesNothingInTheTemporaryFolder)
{
    ProgramSession session;
    const QString password = writtenFile(session, QStringLiteral("password"), "secret\n");
    for (const int signal : {SIGINT, SIGTERM, SIGHUP}) {
        SCOPED_TRACE(signal);
        const GivenTemporaryFolder temporary;
        // A new server for each signal, so that a connection from the previous round cannot
        // satisfy the wait below.
        StallingServer server;
        QProcess process;
        startIn(process, session, temporary, QStringLiteral(PUBLISH_WEB_PROGRAM),
                {QStringLiteral("--check"), QStringLiteral("--url"), server.address(), QStringLiteral("--user"),
                 QStringLiteral("someone"), QStringLiteral("--password-file"), password, QStringLiteral("--timeout"),
                 QStringLiteral("3600")});
        // Connected and waiting for an answer that never comes: well into
        // its run, with its folders made.
        ASSERT_TRUE(comesTrueWithin(300000, [&] {
            // QProcess learns through events that its child has ended; without this turn its state
            // could stay at Running.
            QCoreApplication::processEvents();
            // An early end of the tool stops the wait too, instead of using up the five minutes;
            // the next check tells the two outcomes apart.
            return server.taken > 0 || process.state() == QProcess::NotRunning;
        }));
        ASSERT_EQ(process.state(), QProcess::Running) << process.readAll().toStdString();
        // Without this, the empty listing at the end would also pass for a tool that had made
        // nothing yet.
        EXPECT_NE(temporary.listing(), "") << "the run has folders of its own to remove";

        ::kill(pid_t(process.processId()), signal);
        ASSERT_TRUE(process.waitForFinished(300000));
        // QProcess reports CrashExit for a process killed by a signal. A tool that caught the
        // signal and then called exit() would give NormalExit and fail here, so it has to clear
        // its folders and still die of the signal.
        EXPECT_EQ(process.exitStatus(), QProcess::CrashExit) << "it ends as the signal ends it";
        EXPECT_EQ(temporary.listing(), "");
    }
}
