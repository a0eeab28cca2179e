#pragma once

#include "platform/prompt/Prompter.h"

// Asks with the Qt dialogs: QMessageBox, QFileDialog and QProgressDialog.
class QtPrompter : public Prompter
{
public:
    AlertAnswer runAlert(const AlertRequest &request) override;
    std::optional<QString> runOpenPanel(const FilePanelRequest &request) override;
    std::optional<QString> runSavePanel(const FilePanelRequest &request) override;
    std::optional<QStringList> runOpenPanelForFiles(const FilePanelRequest &request) override;
    std::unique_ptr<ProgressPanel> beginProgress(const ProgressRequest &request) override;
};
