#pragma once

#include "ToolPrompter.h"
#include "support/ProcessorTime.h"

#include <QElapsedTimer>

#include <chrono>
#include <memory>

// The processor time of all the process's threads, in milliseconds: the
// work done, which a machine busy with other processes does not stretch as
// it stretches the time on the clock.
inline qint64 processorMilliseconds()
{
    return processorTimeSpent().count();
}

// Answers as the tool's prompter does, and presses Cancel on the status
// panel a while after the import began.
class CancellingPrompter : public ToolPrompter
{
public:
    explicit CancellingPrompter(std::chrono::milliseconds after)
        : m_after(after.count())
    {
        m_sinceStart.start();
    }

    std::unique_ptr<ProgressPanel> beginProgress(const ProgressRequest &) override
    {
        return std::make_unique<Panel>(*this);
    }
    bool cancelled() const { return m_sinceCancel.isValid(); }
    // Milliseconds on the clock since Cancel was pressed.
    qint64 sinceCancel() const { return m_sinceCancel.elapsed(); }
    // Milliseconds of processor time spent since Cancel was pressed.
    qint64 workSinceCancel() const { return processorMilliseconds() - m_processorAtCancel; }

private:
    class Panel : public ProgressPanel
    {
    public:
        explicit Panel(CancellingPrompter &prompter)
            : m_prompter(prompter)
        {
        }
        void setMessage(const QString &) override {}
        void setValue(double) override {}
        bool isCancelled() override
        {
            if (!m_prompter.m_sinceCancel.isValid() && m_prompter.m_sinceStart.elapsed() >= m_prompter.m_after) {
                m_prompter.m_sinceCancel.start();
                m_prompter.m_processorAtCancel = processorMilliseconds();
            }
            return m_prompter.m_sinceCancel.isValid();
        }

    private:
        CancellingPrompter &m_prompter;
    };

    qint64 m_after;
    QElapsedTimer m_sinceStart;
    QElapsedTimer m_sinceCancel;
    qint64 m_processorAtCancel = 0;
};
