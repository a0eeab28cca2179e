#pragma once

#include "platform/prompt/Prompter.h"

#include <deque>
#include <functional>
#include <memory>
#include <variant>
#include <vector>

// A prompter for tests: answers from a script given in advance and records
// every question. A question the script does not answer, or answers with the
// wrong kind of answer, throws std::logic_error naming the question, so a test
// fails at once instead of waiting on a dialog nobody sees.
class ScriptedPrompter : public Prompter
{
public:
    // What one progress panel was shown.
    struct ProgressRecord
    {
        ProgressRequest request;
        QStringList messages;
        std::vector<double> values;
        int cancelChecks = 0;
        bool cancelled = false;
        bool closed = false;
    };

    ~ScriptedPrompter() override;

    // The script, answered in order.
    void answerAlert(AlertAnswer answer);
    // Presses the button with this title; asking an alert without it throws.
    void answerAlertWithButton(const QString &title);
    // A path chooses it; nothing cancels the panel. A panel with formats is
    // left on `format` (an index of the request's), or on the one it showed first.
    void answerOpenPanel(const std::optional<QString> &path, std::optional<int> format = std::nullopt);
    void answerSavePanel(const std::optional<QString> &path, std::optional<int> format = std::nullopt);
    // Answers an open panel for several files: these paths, or a cancel.
    void answerOpenPanelForFiles(const std::optional<QStringList> &paths);
    // The next progress panel reports a cancel once it has been asked `checks`
    // times without one. Progress panels without such a script never cancel.
    void cancelNextProgressAfter(int checks);
    // The next progress panel reports a cancel once `ready` holds when it is
    // asked: Cancel pressed at a state of the work, however long it took.
    void cancelNextProgressWhen(std::function<bool()> ready);
    // The next progress panel never cancels: work shown in several panels
    // (reading, then making) has its later ones cancelled.
    void runNextProgressThrough();

    qsizetype unansweredCount() const;

    const std::vector<AlertRequest> &alerts() const { return m_alerts; }
    const std::vector<FilePanelRequest> &openPanels() const { return m_openPanels; }
    const std::vector<FilePanelRequest> &savePanels() const { return m_savePanels; }
    std::vector<ProgressRecord> progressPanels() const;

    AlertAnswer runAlert(const AlertRequest &request) override;
    std::optional<QString> runOpenPanel(const FilePanelRequest &request) override;
    std::optional<QString> runSavePanel(const FilePanelRequest &request) override;
    std::optional<FileChoice> runOpenPanelWithFormats(const FilePanelRequest &request) override;
    std::optional<FileChoice> runSavePanelWithFormats(const FilePanelRequest &request) override;
    std::optional<QStringList> runOpenPanelForFiles(const FilePanelRequest &request) override;
    std::unique_ptr<ProgressPanel> beginProgress(const ProgressRequest &request) override;

private:
    struct AlertScript
    {
        std::variant<AlertAnswer, QString> button;
    };
    enum class PanelKind {
        Open,
        Save,
    };
    struct PanelScript
    {
        PanelKind kind;
        std::optional<QString> path;
        std::optional<int> format;
    };
    struct FilesPanelScript
    {
        std::optional<QStringList> paths;
    };
    using Script = std::variant<AlertScript, PanelScript, FilesPanelScript>;

    Script takeScript(const QString &question);
    std::optional<FileChoice> runPanel(PanelKind kind, const FilePanelRequest &request);

    std::deque<Script> m_script;
    // When each next progress panel cancels, by the checks made before;
    // empty for never.
    std::deque<std::function<bool(int checks)>> m_progressCancels;
    std::vector<AlertRequest> m_alerts;
    std::vector<FilePanelRequest> m_openPanels;
    std::vector<FilePanelRequest> m_savePanels;
    std::vector<std::shared_ptr<ProgressRecord>> m_progress;
};
