#pragma once

#include "platform/prompt/Prompter.h"

// The prompter of a run without dialogs (a screenshot or a PDF made from the
// command line): every alert goes to the error stream and is answered with
// its default button, as a user pressing Return would; panels are cancelled.
class HeadlessPrompter : public Prompter
{
public:
    AlertAnswer runAlert(const AlertRequest &request) override;
    std::optional<QString> runOpenPanel(const FilePanelRequest &request) override;
    std::optional<QString> runSavePanel(const FilePanelRequest &request) override;
    std::optional<FileChoice> runOpenPanelWithFormats(const FilePanelRequest &request) override;
    std::optional<FileChoice> runSavePanelWithFormats(const FilePanelRequest &request) override;
    std::optional<QStringList> runOpenPanelForFiles(const FilePanelRequest &request) override;
    std::unique_ptr<ProgressPanel> beginProgress(const ProgressRequest &request) override;
};
