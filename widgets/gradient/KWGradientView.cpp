/*
 * Fills a widget with a two-colour gradient and, when m_mouseDownCanMoveWindow is set, lets a left
 * press on it drag the whole window. The press first offers the move to the window system; if that
 * does not take it, m_grabOffset is set, and the move handler follows the pointer until a release
 * clears it.
 */
#include "widgets/gradient/KWGradientView.h"

#include "graphics/ColorAdditions.h"
#include "graphics/GradientFill.h"
#include "graphics/ScopedPainterState.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QWindow>

namespace {

// The platform's light grey: white at two thirds.
constexpr int LightGreyBrightness = 170;

} // namespace

KWGradientView::KWGradientView(QWidget *parent)
    : QWidget(parent)
    , m_startColor(defaultStartColor())
    , m_endColor(defaultEndColor())
{
    // The gradient may be translucent: whatever lies behind shows through.
    setAttribute(Qt::WA_OpaquePaintEvent, false);
    setAutoFillBackground(false);
}

QColor KWGradientView::defaultStartColor()
{
    return brighterWithWhiteByAmount(colorGrey8BitBrightness(LightGreyBrightness, 1.0), 0.5);
}

QColor KWGradientView::defaultEndColor()
{
    return darkerWithBlackByAmount(QColor(Qt::white), 0.025);
}

void KWGradientView::paintEvent(QPaintEvent *event)
{
    QPainter painter(this);
    const ScopedPainterState state(painter);
    // Only the exposed part is painted, but the path below spans the whole widget, so a partial
    // repaint matches what is already there.
    painter.setClipRect(event->rect());
    QPainterPath bounds;
    bounds.addRect(rect());
    fillGradientInPath(painter, bounds, 0, m_startColor, m_endColor, m_angle);
}

void KWGradientView::mousePressEvent(QMouseEvent *event)
{
    if (!m_mouseDownCanMoveWindow || event->button() != Qt::LeftButton) {
        QWidget::mousePressEvent(event);
        return;
    }
    event->accept();
    QWindow *handle = window()->windowHandle();
    if (handle && handle->startSystemMove())
        return;
    // Measured from the frame because move() places the frame's corner: a press at (500, 300) on a
    // frame at (420, 280) keeps (80, 20).
    m_grabOffset = event->globalPosition().toPoint() - window()->frameGeometry().topLeft();
}

void KWGradientView::mouseMoveEvent(QMouseEvent *event)
{
    if (!m_grabOffset) {
        QWidget::mouseMoveEvent(event);
        return;
    }
    event->accept();
    window()->move(event->globalPosition().toPoint() - *m_grabOffset);
}

void KWGradientView::mouseReleaseEvent(QMouseEvent *event)
{
    if (!m_grabOffset) {
        QWidget::mouseReleaseEvent(event);
        return;
    }
    event->accept();
    m_grabOffset.reset();
}
