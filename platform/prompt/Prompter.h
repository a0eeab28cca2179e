#pragma once

#include "platform/prompt/AlertRequest.h"
#include "platform/prompt/FilePanelRequest.h"
#include "platform/prompt/ProgressPanel.h"

#include <memory>
#include <optional>

// Every question the program puts to the user goes through the current
// prompter, so model code asks without knowing whether a dialog, or a test
// script, answers. Main thread only.
class Prompter
{
public:
    virtual ~Prompter() = default;

    // Runs modally (window-modal when the request names a window).
    virtual AlertAnswer runAlert(const AlertRequest &request) = 0;
    // The chosen path, or nothing when the user cancelled.
    virtual std::optional<QString> runOpenPanel(const FilePanelRequest &request) = 0;
    virtual std::optional<QString> runSavePanel(const FilePanelRequest &request) = 0;
    // An open panel in which several files may be chosen; nothing when the
    // user cancelled.
    virtual std::optional<QStringList> runOpenPanelForFiles(const FilePanelRequest &request) = 0;
    virtual std::unique_ptr<ProgressPanel> beginProgress(const ProgressRequest &request) = 0;

    // The Qt dialogs unless another prompter was installed.
    static Prompter &current();
    // Installs `prompter` (null reinstalls the Qt dialogs); answers the one it
    // replaces. The caller keeps ownership. Prefer ScopedPrompter, which restores the previous one.
    static Prompter *setCurrent(Prompter *prompter);
};
