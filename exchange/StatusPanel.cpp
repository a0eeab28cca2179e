#include "exchange/StatusPanel.h"

#include "exchange/ExchangeConstants.h"
#include "platform/prompt/Prompter.h"
#include "platform/strings/LocalizedString.h"

StatusPanel::StatusPanel(std::function<void()> buttonPressed)
    : m_buttonPressed(std::move(buttonPressed))
{
    reset(Bar::Indeterminate);
}

StatusPanel::~StatusPanel() = default;

void StatusPanel::reset(Bar bar)
{
    m_request.message = ovString(GenericStatusMsg);
    m_request.determinate = bar == Bar::Determinate;
    m_request.maximum = 100;
    m_request.cancellable = true;
    m_value = 0;
}

void StatusPanel::setMessage(const QString &message)
{
    m_request.message = message;
    if (m_shown)
        m_shown->setMessage(message);
}

void StatusPanel::setDeterminate(double maximum)
{
    m_request.determinate = true;
    m_request.maximum = maximum;
}

void StatusPanel::setValue(double value)
{
    m_value = value;
    if (m_shown)
        m_shown->setValue(value);
}

void StatusPanel::showStopping()
{
    setMessage(ovString(ImportAborting));
}

void StatusPanel::show(QWidget *window)
{
    m_request.window = window;
    m_pressHandled = false;
    m_shown = Prompter::current().beginProgress(m_request);
    if (m_value > 0)
        m_shown->setValue(m_value);
}

void StatusPanel::orderOut()
{
    m_shown.reset();
}

void StatusPanel::poll()
{
    if (!m_shown || m_pressHandled || !m_shown->isCancelled())
        return;
    // The handler may order the panel out: nothing of it is touched after.
    m_pressHandled = true;
    m_buttonPressed();
}
