#include "app/CommandLine.h"
#include "app/OVApplication.h"
#include "app/ProgramRun.h"
#include "app/WholeStreamDeflation.h"
#include "platform/info/ApplicationInfo.h"
#include "platform/memory/ProcessHeap.h"
#include "platform/runloop/DetachedWork.h"
#include "platform/runloop/WorkerThreads.h"

#include <QTextStream>

#include <cstdio>
#include <cstdlib>

#include <dlfcn.h>
#include <zlib.h>

// Qt's PDF writer deflates every stream it writes, each page's drawing and
// each picture, at zlib's default level, with no setting for it; at level 4,
// and deflated whole by libdeflate (WholeStreamDeflation), a year of month
// pages is deflated in a third of the time zlib's default level takes, and
// a little smaller. The program's own definitions come before zlib's for
// every library it loads, so a stream asked for at the default level gets
// this one; a level asked for by name stays as asked.
extern "C" int deflateInit_(z_streamp stream, int level, const char *version, int streamSize)
{
    constexpr int defaultLevelStreams = 4;
    // zlib's own window and memory for deflateInit.
    constexpr int memoryLevel = 8;
    const int chosenLevel = level == Z_DEFAULT_COMPRESSION ? defaultLevelStreams : level;
    const int result = deflateInit2_(stream, chosenLevel, Z_DEFLATED, MAX_WBITS, memoryLevel, Z_DEFAULT_STRATEGY,
                                     version, streamSize);
    if (result == Z_OK)
        WholeStreamDeflation::streamBegun(stream, chosenLevel);
    return result;
}

// zlib's own definition of `name`, which the program's stands before.
template<class Function>
Function *zlibs(const char *name)
{
    return reinterpret_cast<Function *>(dlsym(RTLD_NEXT, name));
}

// Every stream deflated in the process passes by, and those begun above are
// deflated whole.
extern "C" int deflate(z_streamp stream, int flush)
{
    static const WholeStreamDeflation::Deflaters deflaters{zlibs<int(z_streamp, int)>("deflate"),
                                                           WholeStreamDeflation::deflateWithLibdeflate};
    return WholeStreamDeflation::deflate(stream, flush, deflaters);
}

// A stream reset is deflated whole again, and one ended is forgotten.
extern "C" int deflateReset(z_streamp stream)
{
    static const auto zlibDeflateReset = zlibs<int(z_streamp)>("deflateReset");
    WholeStreamDeflation::streamResetting(stream);
    return zlibDeflateReset(stream);
}

extern "C" int deflateEnd(z_streamp stream)
{
    static const auto zlibDeflateEnd = zlibs<int(z_streamp)>("deflateEnd");
    WholeStreamDeflation::streamEnding(stream);
    return zlibDeflateEnd(stream);
}

int main(int argc, char *argv[])
{
    // Every run reads or makes documents: opening a year of events, importing
    // a calendar, printing.
    growHeapInLargePages();
    WorkerThreads::keepQtsPoolForPainting();
    // Read before the application exists: a bad argument or a question for
    // the version needs no window system.
    QStringList arguments;
    for (int index = 0; index < argc; ++index)
        arguments.append(QString::fromLocal8Bit(argv[index]));
    const CommandLine line = CommandLine::parse(arguments);
    if (!line.error.isEmpty()) {
        QTextStream(stderr) << "orvane: " << line.error << "\n\n" << CommandLine::usage();
        return CommandLine::BadInput;
    }
    if (line.showHelp) {
        QTextStream(stdout) << CommandLine::usage();
        return CommandLine::Success;
    }
    if (line.showVersion) {
        QTextStream(stdout) << "Orvane " << ApplicationInfo::infoValue(CFBundleShortVersionString) << Qt::endl;
        return CommandLine::Success;
    }
    // A screenshot or a PDF needs no screen: without a display the run
    // draws offscreen rather than failing to start.
    if (line.runsWithoutDialogs() && qEnvironmentVariableIsEmpty("DISPLAY")
        && qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY") && qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    int status = CommandLine::Success;
    {
        OVApplication application(argc, argv);
        status = ProgramRun::exec(line, &application.windowOrder());
    }
    // A reading the user gave up on may still wait in a call it cannot
    // leave: the run ends now, not when it returns.
    if (DetachedWork::running() > 0) {
        std::fflush(nullptr);
        std::_Exit(status);
    }
    return status;
}
