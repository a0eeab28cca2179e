#pragma once

#include "platform/prompt/ProgressPanel.h"
#include "platform/runloop/EventLoopTurn.h"

#include <QElapsedTimer>
#include <QProgressDialog>

// A ProgressPanel shown as a QProgressDialog; the value is scaled onto the
// dialog's integer range. The work it shows is one command: the events the
// panel lets through never end that command's turn.
class QtProgressPanel : public ProgressPanel
{
public:
    explicit QtProgressPanel(const ProgressRequest &request);

    void setMessage(const QString &message) override;
    void setValue(double value) override;
    bool isCancelled() override;

private:
    static constexpr int Steps = 1000;
    static constexpr int MillisecondsBetweenMoves = 50;
    static constexpr int MillisecondsBetweenEventRuns = 20;
    EventLoopTurn::Hold m_turnHold;
    QElapsedTimer m_sinceMoved;
    QElapsedTimer m_sinceEventsRan;
    double m_maximum;
    QProgressDialog m_dialog;
};
