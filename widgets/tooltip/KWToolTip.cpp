/*
 * Keeps a small window beside the pointer in step with one text. The setters and the text
 * constructors all end in setAttributedString, which shows or hides the window. Showing measures
 * the text, sizes window and view to it, and starts a timer that moves the window; that timer's
 * existence is also the shown state.
 */
#include "widgets/tooltip/KWToolTip.h"

#include "widgets/tooltip/KWToolTipView.h"
#include "widgets/tooltip/KWToolTipWindow.h"

#include <QTimer>

#include <cmath>

KWToolTip::KWToolTip()
    : m_window(std::make_unique<KWToolTipWindow>())
    , m_view(new KWToolTipView(*this, m_window.get()))
{
}

KWToolTip::KWToolTip(const AttributedString &text)
    : KWToolTip()
{
    setAttributedString(text);
}

KWToolTip::KWToolTip(const QString &text)
    : KWToolTip(AttributedString(text))
{
}

// Members are destroyed in reverse order of declaration, so the timer goes before the window it
// moves.
KWToolTip::~KWToolTip() = default;

void KWToolTip::setString(const QString &text)
{
    setAttributedString(AttributedString(text));
}

void KWToolTip::setAttributedString(const AttributedString &text)
{
    // Called on every step of a drag with what is mostly the same read-out:
    // an unchanged text costs nothing, not even a measurement.
    if (text == m_attributedString && !text.isEmpty())
        return;
    m_attributedString = text;
    if (text.isEmpty())
        hide();
    else
        show();
}

bool KWToolTip::isShown() const
{
    return m_mouseTrackingTimer != nullptr;
}

void KWToolTip::show()
{
    m_attributedStringSize = m_attributedString.size(AttributedString::Measure::OnScreen);
    // Rounded up so that the text is never cut: a width of 40.2 plus the padding of 10 makes 50.2,
    // hence 51 pixels.
    const QSize content(int(std::ceil(m_attributedStringSize.width() + HorizontalPadding)),
                        int(std::ceil(m_attributedStringSize.height() + VerticalPadding)));
    m_window->resize(content);
    m_view->setGeometry(QRect(QPoint(0, 0), content));
    m_view->update();
    // A change of text while shown keeps the running timer, so its rhythm isn't restarted by
    // frequent updates.
    if (!m_mouseTrackingTimer) {
        m_mouseTrackingTimer = std::make_unique<QTimer>();
        m_mouseTrackingTimer->setInterval(MouseTrackingInterval);
        QObject::connect(m_mouseTrackingTimer.get(), &QTimer::timeout, m_window.get(),
                         [window = m_window.get()] { window->followMouseTimer(); });
        m_mouseTrackingTimer->start();
    }
    // Placed before it shows, so it never flashes where it was last.
    m_window->followMouseTimer();
    m_window->show();
}

void KWToolTip::hide()
{
    m_mouseTrackingTimer.reset();
    m_window->hide();
}
