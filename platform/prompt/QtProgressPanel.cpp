#include "platform/prompt/QtProgressPanel.h"

#include "platform/strings/LocalizedString.h"

#include <QCoreApplication>

#include <algorithm>

QtProgressPanel::QtProgressPanel(const ProgressRequest &request)
    : m_maximum(request.maximum > 0 ? request.maximum : 1.0)
    , m_dialog(request.message,
               request.cancellable ? ovString(QStringLiteral("Cancel")) : QString(),
               0, request.determinate ? Steps : 0, request.window)
{
    m_dialog.setWindowTitle(request.title);
    m_dialog.setWindowModality(request.window ? Qt::WindowModal : Qt::ApplicationModal);
    m_dialog.setAutoClose(false);
    m_dialog.setAutoReset(false);
    m_dialog.setMinimumDuration(0);
    m_dialog.setValue(0);
    m_dialog.show();
}

void QtProgressPanel::setMessage(const QString &message)
{
    m_dialog.setLabelText(message);
}

void QtProgressPanel::setValue(double value)
{
    if (m_dialog.maximum() > 0)
        m_dialog.setValue(int(std::clamp(value / m_maximum, 0.0, 1.0) * Steps));
}

bool QtProgressPanel::isCancelled()
{
    QCoreApplication::processEvents();
    return m_dialog.wasCanceled();
}
