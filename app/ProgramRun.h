#pragma once

#include "app/CommandLine.h"

class AppDelegate;
class WindowOrder;

// One run of the program as its command line asks: the usual interactive
// run, a screenshot of the front window, or the documents printed into a
// PDF. Answers the exit status.
class ProgramRun
{
public:
    // `order` is the application's (null in a program without one).
    static int exec(const CommandLine &line, const WindowOrder *order);

private:
    static int interactive(const CommandLine &line, const WindowOrder *order);
    static int screenshot(const CommandLine &line, const WindowOrder *order);
    static int printPdf(const CommandLine &line);
    static void launch(AppDelegate &delegate, const QStringList &documents);
};
