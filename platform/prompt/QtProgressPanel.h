#pragma once

#include "platform/prompt/ProgressPanel.h"
#include "platform/runloop/EventLoopTurn.h"

#include <QElapsedTimer>
#include <QProgressDialog>

#include <memory>

class QLabel;

// A ProgressPanel shown as a QProgressDialog; the value is scaled onto the
// dialog's integer range. The work it shows is one command: the events the
// panel lets through never end that command's turn. Cancel (its button,
// Escape or the window's close button) asks the work to stop; the panel
// stays up until the work has, which destroys it.
class QtProgressPanel : public ProgressPanel
{
public:
    explicit QtProgressPanel(const ProgressRequest &request);
    ~QtProgressPanel() override;

    void setMessage(const QString &message) override;
    void setValue(double value) override;
    bool isCancelled() override;

private:
    static constexpr int Steps = 1000;
    static constexpr int MillisecondsBetweenMoves = 50;
    static constexpr int MillisecondsBetweenEventRuns = 20;
    static constexpr int ComfortableLineCharacters = 48;
    EventLoopTurn::Hold m_turnHold;
    QElapsedTimer m_sinceMoved;
    QElapsedTimer m_sinceEventsRan;
    double m_maximum;
    std::unique_ptr<QProgressDialog> m_dialog;
    // Owned by the dialog.
    QLabel *m_label = nullptr;
    bool m_cancelled = false;
};
