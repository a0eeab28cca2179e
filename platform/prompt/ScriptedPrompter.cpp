#include "platform/prompt/ScriptedPrompter.h"

#include <stdexcept>

namespace {

[[noreturn]] void failScript(const QString &message)
{
    throw std::logic_error(QStringLiteral("ScriptedPrompter: %1").arg(message).toStdString());
}

QString describeAlert(const AlertRequest &request)
{
    return QStringLiteral("the alert \"%1\" (buttons: %2)")
        .arg(request.messageText, request.buttons.isEmpty() ? QStringLiteral("OK") : request.buttons.join(u", "));
}

QString describePanel(bool save, const FilePanelRequest &request)
{
    return QStringLiteral("the %1 panel \"%2\"").arg(save ? u"save" : u"open", request.title);
}

// Records what the code does with its panel and answers the scripted cancel.
class ScriptedProgressPanel : public ProgressPanel
{
public:
    ScriptedProgressPanel(std::shared_ptr<ScriptedPrompter::ProgressRecord> record,
                          std::function<bool(int checks)> cancels)
        : m_record(std::move(record))
        , m_cancels(std::move(cancels))
    {
    }
    ~ScriptedProgressPanel() override { m_record->closed = true; }

    void setMessage(const QString &message) override { m_record->messages.append(message); }
    void setValue(double value) override { m_record->values.push_back(value); }
    bool isCancelled() override
    {
        if (!m_record->cancelled && m_cancels && m_cancels(m_record->cancelChecks))
            m_record->cancelled = true;
        ++m_record->cancelChecks;
        return m_record->cancelled;
    }

private:
    std::shared_ptr<ScriptedPrompter::ProgressRecord> m_record;
    std::function<bool(int checks)> m_cancels;
};

} // namespace

ScriptedPrompter::~ScriptedPrompter() = default;

void ScriptedPrompter::answerAlert(AlertAnswer answer)
{
    m_script.push_back(AlertScript{answer});
}

void ScriptedPrompter::answerAlertWithButton(const QString &title)
{
    m_script.push_back(AlertScript{title});
}

void ScriptedPrompter::answerOpenPanel(const std::optional<QString> &path, std::optional<int> format)
{
    m_script.push_back(PanelScript{PanelKind::Open, path, format});
}

void ScriptedPrompter::answerSavePanel(const std::optional<QString> &path, std::optional<int> format)
{
    m_script.push_back(PanelScript{PanelKind::Save, path, format});
}

void ScriptedPrompter::answerOpenPanelForFiles(const std::optional<QStringList> &paths)
{
    m_script.push_back(FilesPanelScript{paths});
}

void ScriptedPrompter::cancelNextProgressAfter(int checks)
{
    m_progressCancels.push_back([checks](int made) { return made >= checks; });
}

void ScriptedPrompter::cancelNextProgressWhen(std::function<bool()> ready)
{
    m_progressCancels.push_back([ready = std::move(ready)](int) { return ready(); });
}

void ScriptedPrompter::runNextProgressThrough()
{
    m_progressCancels.push_back({});
}

qsizetype ScriptedPrompter::unansweredCount() const
{
    return qsizetype(m_script.size() + m_progressCancels.size());
}

std::vector<ScriptedPrompter::ProgressRecord> ScriptedPrompter::progressPanels() const
{
    std::vector<ProgressRecord> records;
    for (const auto &record : m_progress)
        records.push_back(*record);
    return records;
}

ScriptedPrompter::Script ScriptedPrompter::takeScript(const QString &question)
{
    if (m_script.empty())
        failScript(QStringLiteral("asked %1 with no scripted answer").arg(question));
    Script script = std::move(m_script.front());
    m_script.pop_front();
    return script;
}

AlertAnswer ScriptedPrompter::runAlert(const AlertRequest &request)
{
    m_alerts.push_back(request);
    const QString question = describeAlert(request);
    const Script script = takeScript(question);
    const auto *alert = std::get_if<AlertScript>(&script);
    if (!alert)
        failScript(QStringLiteral("asked %1 where the script expected a file panel").arg(question));
    const qsizetype buttonCount = qMax<qsizetype>(1, qMin<qsizetype>(3, request.buttons.size()));
    qsizetype index = 0;
    if (const auto *title = std::get_if<QString>(&alert->button)) {
        index = request.buttons.indexOf(*title);
        if (index < 0 || index >= buttonCount)
            failScript(QStringLiteral("asked %1, which has no button \"%2\"").arg(question, *title));
    } else {
        index = qsizetype(std::get<AlertAnswer>(alert->button));
        if (index >= buttonCount)
            failScript(QStringLiteral("asked %1, which has no button %2").arg(question).arg(index + 1));
    }
    return AlertAnswer(index);
}

std::optional<QString> ScriptedPrompter::runOpenPanel(const FilePanelRequest &request)
{
    return chosenPath(runOpenPanelWithFormats(request));
}

std::optional<QString> ScriptedPrompter::runSavePanel(const FilePanelRequest &request)
{
    return chosenPath(runSavePanelWithFormats(request));
}

std::optional<FileChoice> ScriptedPrompter::runOpenPanelWithFormats(const FilePanelRequest &request)
{
    m_openPanels.push_back(request);
    return runPanel(PanelKind::Open, request);
}

std::optional<FileChoice> ScriptedPrompter::runSavePanelWithFormats(const FilePanelRequest &request)
{
    m_savePanels.push_back(request);
    return runPanel(PanelKind::Save, request);
}

std::optional<QStringList> ScriptedPrompter::runOpenPanelForFiles(const FilePanelRequest &request)
{
    m_openPanels.push_back(request);
    const QString question = describePanel(false, request);
    const Script script = takeScript(question);
    const auto *panel = std::get_if<FilesPanelScript>(&script);
    if (!panel)
        failScript(QStringLiteral("asked %1 for several files where the script expected something else").arg(question));
    return panel->paths;
}

std::optional<FileChoice> ScriptedPrompter::runPanel(PanelKind kind, const FilePanelRequest &request)
{
    const bool save = kind == PanelKind::Save;
    const QString question = describePanel(save, request);
    const Script script = takeScript(question);
    const auto *panel = std::get_if<PanelScript>(&script);
    if (!panel || panel->kind != kind)
        failScript(QStringLiteral("asked %1 where the script expected %2")
                       .arg(question, !panel ? QStringLiteral("an alert")
                                             : panel->kind == PanelKind::Save ? QStringLiteral("a save panel") : QStringLiteral("an open panel")));
    const int format = panel->format.value_or(request.format);
    if (panel->format && (format < 0 || format >= request.formats.size()))
        failScript(QStringLiteral("asked %1, which has no format %2").arg(question).arg(format));
    if (!panel->path)
        return std::nullopt;
    return FileChoice{*panel->path, format};
}

std::unique_ptr<ProgressPanel> ScriptedPrompter::beginProgress(const ProgressRequest &request)
{
    std::function<bool(int checks)> cancels;
    if (!m_progressCancels.empty()) {
        if (!request.cancellable)
            failScript(QStringLiteral("scripted a cancel for the progress panel \"%1\", which cannot be cancelled")
                           .arg(request.title));
        cancels = std::move(m_progressCancels.front());
        m_progressCancels.pop_front();
    }
    auto record = std::make_shared<ProgressRecord>();
    record->request = request;
    m_progress.push_back(record);
    return std::make_unique<ScriptedProgressPanel>(record, std::move(cancels));
}
