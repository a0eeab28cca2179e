#pragma once

#include <QString>
#include <QStringList>

#include <optional>

// What the program was asked to do on its command line:
//   orvane [--screenshot PNG] [--print-pdf PDF] [--check-updates] [--version] [DOCUMENT...]
struct CommandLine
{
    // Exit statuses of the program.
    enum Status {
        Success = 0,
        WriteFailed = 1,
        // --check-updates could not read the release description.
        CheckFailed = 1,
        BadInput = 2,
    };

    QStringList documents;
    // The front window, once its page is drawn, goes to this picture.
    QString screenshotPath;
    // Each document's current layout, all pages, goes to this PDF.
    QString printPdfPath;
    // One update check, its result printed instead of any alert.
    bool checkUpdates = false;
    bool showVersion = false;
    bool showHelp = false;
    // Set when the arguments are wrong: what to tell the user.
    QString error;

    bool runsWithoutDialogs() const
    {
        return !screenshotPath.isEmpty() || !printPdfPath.isEmpty() || checkUpdates;
    }

    // `arguments` include the program's name first.
    static CommandLine parse(const QStringList &arguments);
    static QString usage();
};
