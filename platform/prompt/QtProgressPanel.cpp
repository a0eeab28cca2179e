#include "platform/prompt/QtProgressPanel.h"

#include "platform/strings/LocalizedString.h"

#include <QApplication>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QLabel>
#include <QStyle>

#include <algorithm>

namespace {

// A progress dialog that a cancel leaves on screen: the work it shows may
// take a moment to stop, and the window under it must stay out of reach
// until it has.
class CancelAskingProgressDialog : public QProgressDialog
{
public:
    using QProgressDialog::QProgressDialog;
    // Shown at once; left to its minimum duration, the dialog would show
    // itself at its first value and resize itself again doing so.
    using QProgressDialog::forceShow;

    void reject() override { Q_EMIT canceled(); }

protected:
    void closeEvent(QCloseEvent *event) override
    {
        event->ignore();
        Q_EMIT canceled();
    }
};

} // namespace

QtProgressPanel::QtProgressPanel(const ProgressRequest &request)
    : m_maximum(request.maximum > 0 ? request.maximum : 1.0)
    , m_dialog(std::make_unique<CancelAskingProgressDialog>(
          request.message, request.cancellable ? ovString(QStringLiteral("Cancel")) : QString(), 0,
          request.determinate ? Steps : 0, request.window))
{
    // By default a cancel resets the dialog, which hides it.
    QObject::disconnect(m_dialog.get(), &QProgressDialog::canceled, m_dialog.get(), &QProgressDialog::cancel);
    QObject::connect(m_dialog.get(), &QProgressDialog::canceled, m_dialog.get(), [this] { m_cancelled = true; });
    // Untitled, it is named as the alerts are: by the application.
    m_dialog->setWindowTitle(request.title.isEmpty() ? QApplication::applicationDisplayName() : request.title);
    m_dialog->setWindowModality(request.window ? Qt::WindowModal : Qt::ApplicationModal);
    m_dialog->setAutoClose(false);
    m_dialog->setAutoReset(false);
    m_dialog->setMinimumDuration(0);
    m_dialog->setValue(0);
    m_label = new QLabel(request.message);
    m_label->setAlignment(
        Qt::Alignment(m_dialog->style()->styleHint(QStyle::SH_ProgressDialog_TextLabelAlignment, nullptr, m_dialog.get())));
    m_dialog->setLabel(m_label);
    // Wide enough for the messages that follow the first, so that they
    // seldom make it grow: see setMessage.
    const QSize needed = m_dialog->sizeHint();
    m_dialog->resize(std::max(needed.width(), m_dialog->fontMetrics().averageCharWidth() * ComfortableLineCharacters),
                     needed.height());
    static_cast<CancelAskingProgressDialog *>(m_dialog.get())->forceShow();
}

QtProgressPanel::~QtProgressPanel() = default;

void QtProgressPanel::setMessage(const QString &message)
{
    // A shown window that resizes itself races the window manager's placing
    // of it, and some managers then put it in the screen's corner:
    // QProgressDialog::setLabelText would resize the dialog for every
    // message. It grows only for a message that does not fit.
    m_label->setText(message);
    const QSize needed = m_dialog->sizeHint();
    if (needed.width() > m_dialog->width() || needed.height() > m_dialog->height())
        m_dialog->resize(m_dialog->size().expandedTo(needed));
}

void QtProgressPanel::setValue(double value)
{
    if (m_dialog->maximum() <= 0)
        return;
    const int step = int(std::clamp(value / m_maximum, 0.0, 1.0) * Steps);
    // Each move of a modal dialog's bar repaints it at once and runs the
    // event loop: moved for every row, the bar costs an import more than its
    // rows. The end is always shown.
    if (step != Steps && m_sinceMoved.isValid() && m_sinceMoved.elapsed() < MillisecondsBetweenMoves)
        return;
    m_sinceMoved.start();
    m_dialog->setValue(step);
}

bool QtProgressPanel::isCancelled()
{
    // Asked every few rows; the user sees no difference between answering
    // clicks every row or every 20 ms, the import does.
    if (!m_sinceEventsRan.isValid() || m_sinceEventsRan.elapsed() >= MillisecondsBetweenEventRuns) {
        m_sinceEventsRan.start();
        QCoreApplication::processEvents();
    }
    return m_cancelled;
}
