#pragma once

#include "platform/prompt/Prompter.h"

#include <QStringList>

// The prompter of a tool that runs without anyone at the screen: every alert
// is answered with its default button and its texts are kept for the tool to
// print, panels are cancelled, and progress is never cancelled.
class ToolPrompter : public Prompter
{
public:
    // "message informative-text" of each alert, in order.
    const QStringList &alerts() const { return m_alerts; }

    AlertAnswer runAlert(const AlertRequest &request) override;
    std::optional<QString> runOpenPanel(const FilePanelRequest &request) override;
    std::optional<QString> runSavePanel(const FilePanelRequest &request) override;
    std::optional<FileChoice> runOpenPanelWithFormats(const FilePanelRequest &request) override;
    std::optional<FileChoice> runSavePanelWithFormats(const FilePanelRequest &request) override;
    std::optional<QStringList> runOpenPanelForFiles(const FilePanelRequest &request) override;
    std::unique_ptr<ProgressPanel> beginProgress(const ProgressRequest &request) override;

private:
    QStringList m_alerts;
};
