/*
 * Answers each prompt at once, without showing anything, so a tool never waits for a person.
 * Alerts leave their text behind for the tool to report, file panels give no choice, and progress
 * goes to an object that ignores it.
 */
#include "ToolPrompter.h"

#include <algorithm>

namespace {

class UnwatchedProgress : public ProgressPanel
{
public:
    void setMessage(const QString &) override {}
    void setValue(double) override {}
    bool isCancelled() override { return false; }
};

} // namespace

AlertAnswer ToolPrompter::runAlert(const AlertRequest &request)
{
    m_alerts.append(request.informativeText.isEmpty()
                        ? request.messageText
                        : QStringLiteral("%1 %2").arg(request.messageText, request.informativeText));
    // No buttons count as one and more than three as three, so the default stays a valid index:
    // with two buttons, a default of 5 becomes 1 and -1 becomes 0.
    const int buttons = int(std::clamp<qsizetype>(request.buttons.size(), 1, 3));
    return AlertAnswer(std::clamp(request.defaultButton, 0, buttons - 1));
}

std::optional<QString> ToolPrompter::runOpenPanel(const FilePanelRequest &)
{
    return std::nullopt;
}

std::optional<QString> ToolPrompter::runSavePanel(const FilePanelRequest &)
{
    return std::nullopt;
}

std::optional<FileChoice> ToolPrompter::runOpenPanelWithFormats(const FilePanelRequest &)
{
    return std::nullopt;
}

std::optional<FileChoice> ToolPrompter::runSavePanelWithFormats(const FilePanelRequest &)
{
    return std::nullopt;
}

std::optional<QStringList> ToolPrompter::runOpenPanelForFiles(const FilePanelRequest &)
{
    return std::nullopt;
}

std::unique_ptr<ProgressPanel> ToolPrompter::beginProgress(const ProgressRequest &)
{
    return std::make_unique<UnwatchedProgress>();
}
