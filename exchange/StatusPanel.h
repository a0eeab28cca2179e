#pragma once

#include "platform/prompt/ProgressPanel.h"

#include <QPointer>
#include <QString>
#include <QWidget>

#include <functional>
#include <memory>

// The one status panel the importers (or the exporters) of a hub share,
// shown through the prompter's progress panels: a message, a progress bar
// and a Cancel button whose press goes to the hub, which hands it to the
// importer or exporter that is running. The work polls the panel between its
// steps; that is when the user interface responds and a press arrives.
class StatusPanel
{
public:
    explicit StatusPanel(std::function<void()> buttonPressed);
    ~StatusPanel();
    StatusPanel(const StatusPanel &) = delete;
    StatusPanel &operator=(const StatusPanel &) = delete;

    enum class Bar {
        Indeterminate,
        Determinate,
    };

    // As every import or export starts: the generic message and a bar of
    // 100 steps at 0, for the next showing.
    void reset(Bar bar);
    void setMessage(const QString &message);
    // A bar that fills up to `maximum`, for the next showing.
    void setDeterminate(double maximum);
    void setValue(double value);
    // After Cancel: the panel says the work is stopping, until it has and
    // orders the panel out.
    void showStopping();
    // What the panel shows when it is shown next (or shows now).
    const ProgressRequest &request() const { return m_request; }

    void show(QWidget *window);
    void orderOut();
    bool isVisible() const { return m_shown != nullptr; }
    // Lets the panel respond; a press of its button since it was shown
    // reaches the hub now, once.
    void poll();

private:
    std::function<void()> m_buttonPressed;
    ProgressRequest m_request;
    double m_value = 0;
    std::unique_ptr<ProgressPanel> m_shown;
    bool m_pressHandled = false;
};
