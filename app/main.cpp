#include "app/CommandLine.h"
#include "app/OVApplication.h"
#include "app/ProgramRun.h"
#include "platform/info/ApplicationInfo.h"
#include "platform/memory/ProcessEndSignals.h"

#include <QTextStream>

int main(int argc, char *argv[])
{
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
    const ProcessEndSignals endSignals;
    OVApplication application(argc, argv);
    return ProgramRun::exec(line, &application.windowOrder());
}
