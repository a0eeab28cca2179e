#include "MonthGridPackage.h"

#include <QFile>
#include <QProcess>

namespace {

// Whether the PDF library is mapped into the running program.
bool mapsPdfLibrary(qint64 processId)
{
    QFile maps(QStringLiteral("/proc/%1/maps").arg(processId));
    return maps.open(QIODevice::ReadOnly) && maps.readAll().contains("libpoppler");
}

// The program as `make install` puts it under a prefix of the session's.
QString installedProgram(const ProgramSession &session)
{
    const QString prefix = session.work(QStringLiteral("prefix"));
    const int status = QProcess::execute(QStringLiteral(CMAKE_PROGRAM),
                                         {QStringLiteral("--install"), QStringLiteral(ORVANE_BUILD_DIR),
                                          QStringLiteral("--prefix"), prefix});
    EXPECT_EQ(status, 0);
    return prefix + QStringLiteral("/bin/orvane");
}

} // namespace

// Only PostScript needs the PDF library, with its many shared libraries: the
// program starts without it, and copying an element with its PostScript
// (the Alt key held) loads the module that brings it, found beside the
// program as it is built and as it is installed.
TEST(Program, LoadsThePdfLibraryOnlyWhenAnElementIsCopiedAsPostScript)
{
    const VirtualDisplay display;
    ASSERT_TRUE(display.isRunning());
    const XDoTool tool(display.name());
    ProgramSession session;
    const QString year = monthGridPackage(session, QStringLiteral("Year"));

    for (const QString &program : {QStringLiteral(ORVANE_PROGRAM), installedProgram(session)}) {
        SCOPED_TRACE(program.toStdString());
        session.start({year}, display.name(), program);
        // Windowed tests run side by side can keep a program from its first
        // window for long; what it said tells a fault from a slow start.
        const QString window = tool.waitForWindow(QStringLiteral("^Year"));
        ASSERT_FALSE(window.isEmpty()) << session.state();
        tool.focus(window);
        const QSize size = tool.windowSize(window);
        tool.click(window, size.width() / 4, size.height() / 2);
        EXPECT_FALSE(mapsPdfLibrary(session.processId()));

        // Edit ▸ Copy by its keys, Alt held down all along.
        tool.holding(QStringLiteral("alt"), [&] {
            tool.key(QStringLiteral("e"));
            EXPECT_TRUE(tool.caughtUp(window)) << "the menu is open";
            tool.key(QStringLiteral("c"));
        });
        // Made when asked for, once the copy has landed; a loaded machine is slow.
        QByteArray postScript;
        Polling::until([&] {
            postScript = clipboardData(display.name(), QStringLiteral("application/postscript"));
            return !postScript.isEmpty();
        });
        EXPECT_TRUE(postScript.startsWith("%!PS-Adobe-3.0 EPSF-3.0")) << postScript.left(40).toStdString();
        EXPECT_TRUE(mapsPdfLibrary(session.processId()));

        tool.key(QStringLiteral("ctrl+q"));
        EXPECT_EQ(session.waitForExit(), 0) << session.standardError().toStdString();
    }
}
