/*
 * Answers each prompt at once, so the run never waits for a user. Alerts are written to the error
 * stream and answered from the request itself. File panels return an empty optional, and progress
 * goes to an object that ignores it.
 */
#include "app/HeadlessPrompter.h"

#include <QTextStream>

#include <algorithm>
#include <cstdio>

namespace {

class SilentProgress : public ProgressPanel
{
public:
    void setMessage(const QString &) override {}
    void setValue(double) override {}
    // Work that polls this is never told to stop and runs to its end.
    bool isCancelled() override { return false; }
};

} // namespace

AlertAnswer HeadlessPrompter::runAlert(const AlertRequest &request)
{
    QTextStream err(stderr);
    err << "orvane: " << request.messageText;
    if (!request.informativeText.isEmpty())
        err << "\n  " << QString(request.informativeText).replace(QLatin1Char('\n'), QStringLiteral("\n  "));
    err << Qt::endl;
    // The button number is limited to the range 0 to 2 before the cast: 5 becomes 2, and -1
    // becomes 0.
    return static_cast<AlertAnswer>(std::clamp(request.defaultButton, 0, 2));
}

std::optional<QString> HeadlessPrompter::runOpenPanel(const FilePanelRequest &)
{
    return std::nullopt;
}

std::optional<QString> HeadlessPrompter::runSavePanel(const FilePanelRequest &)
{
    return std::nullopt;
}

std::optional<FileChoice> HeadlessPrompter::runOpenPanelWithFormats(const FilePanelRequest &)
{
    return std::nullopt;
}

std::optional<FileChoice> HeadlessPrompter::runSavePanelWithFormats(const FilePanelRequest &)
{
    return std::nullopt;
}

std::optional<QStringList> HeadlessPrompter::runOpenPanelForFiles(const FilePanelRequest &)
{
    return std::nullopt;
}

std::unique_ptr<ProgressPanel> HeadlessPrompter::beginProgress(const ProgressRequest &)
{
    return std::make_unique<SilentProgress>();
}
