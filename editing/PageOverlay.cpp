/*
 * Paints the feedback that lies over the page view, in the pixels of the viewport it covers.
 * Signals and filtered events only ask for a repaint; paintEvent then reads the current state from
 * the view and its document and chooses between the status bubble, nothing, and the outline,
 * handles and band. It also starts and stops the two animation timers, so these follow what was
 * last painted. Page coordinates go through pageToOverlay before drawing, which keeps line widths
 * and handle sizes in screen pixels at any zoom.
 */
#include "editing/PageOverlay.h"

#include "document/CalendarDocument.h"
#include "document/CalendarLayout.h"
#include "document/printing/PrintRun.h"
#include "document/printing/PrintingConstants.h"
#include "editing/CalendarView.h"
#include "elements/drawing/ElementHitTesting.h"
#include "elements/items/ControlPointCursors.h"
#include "elements/items/DisplayItem.h"
#include "graphics/ColorAdditions.h"
#include "model/ModelConstants.h"
#include "platform/settings/UserSettings.h"
#include "platform/strings/LocalizedString.h"

#include <QApplication>
#include <QPaintEvent>
#include <QPainter>
#include <QPalette>

#include <cmath>

PageOverlay::PageOverlay(CalendarView &view, QWidget &viewport)
    : QWidget(&viewport)
    , m_view(view)
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_NoSystemBackground);
    setFocusPolicy(Qt::NoFocus);
    setGeometry(viewport.rect());
    // The viewport's events give the size to follow; the view's tell of its moves and its focus.
    viewport.installEventFilter(this);
    view.installEventFilter(this);
    raise();
    m_dashTimer.setInterval(DashStepMilliseconds);
    connect(&m_dashTimer, &QTimer::timeout, this, &PageOverlay::dashStep);
    m_spinnerTimer.setInterval(SpinnerStepMilliseconds);
    connect(&m_spinnerTimer, &QTimer::timeout, this, [this] {
        m_spinnerStep = (m_spinnerStep + 1) % SpinnerSpokes;
        update();
    });
    connect(&view, &CalendarView::feedbackChanged, this, qOverload<>(&QWidget::update));
    connect(&view.document(), &CalendarDocument::overlayStatusChanged, this, &PageOverlay::setOverlayStatus);
    connect(&UserSettings::standard(), &UserSettings::valueChanged, this, [this](const QString &key) {
        if (key == OVShowPrintBoundaries)
            update();
    });
}

bool PageOverlay::isPromptShowing(const QWidget &window)
{
    const QWidget *modal = QApplication::activeModalWidget();
    // A window that is itself modal does not count as its own prompt.
    return modal && modal != &window && modal->isVisible();
}

bool PageOverlay::eventFilter(QObject *watched, QEvent *event)
{
    switch (event->type()) {
    case QEvent::Resize:
        if (watched == parent())
            setGeometry(parentWidget()->rect());
        update();
        break;
    // A move of the page view shifts all that is drawn here, and the focus decides between the
    // active and the grey colours.
    case QEvent::Move:
    case QEvent::FocusIn:
    case QEvent::FocusOut:
        update();
        break;
    default:
        break;
    }
    return QWidget::eventFilter(watched, event);
}

QTransform PageOverlay::pageToOverlay() const
{
    const QPointF origin = m_view.mapTo(parentWidget(), QPointF(0, 0));
    // Points are scaled first and then moved: with the view at (-100, 0) and zoom 2, page point
    // (80, 10) lands on (60, 20).
    return QTransform::fromTranslate(origin.x(), origin.y()).scale(m_view.zoom().factor(), m_view.zoom().factor());
}

void PageOverlay::paintEvent(QPaintEvent *event)
{
    QPainter painter(this);
    if (const QString status = statusText(); !status.isEmpty()) {
        if (!m_spinnerTimer.isActive())
            m_spinnerTimer.start();
        drawStatusBubble(painter, status);
        return;
    }
    m_spinnerTimer.stop();
    if (isPromptShowing(*window())) {
        m_dashTimer.stop();
        return;
    }
    // The overlay starts at the viewport's origin, so the view's geometry is already in its
    // coordinates. The clip keeps the feedback off the area around the page.
    painter.setClipRect(event->rect() & m_view.geometry());
    const bool handScrolling = m_view.isHandScrolling();
    if (!handScrolling)
        drawPrintBoundaries(painter);
    // The outline comes before the handles because its result decides their style: with an outline
    // they are grey even when the view has the focus.
    const bool outlined = drawAnimatedOutline(painter);
    if (!handScrolling)
        drawHandles(painter, m_view.hasFocus() && !outlined);
    drawBand(painter);
}

void PageOverlay::drawPrintBoundaries(QPainter &painter) const
{
    CalendarLayout *layout = m_view.currentLayout();
    if (!layout || !UserSettings::standard().boolForKey(OVShowPrintBoundaries))
        return;
    const PrintPagination pagination = PrintRun(*layout, layout->effectivePrintInfo(), {}).pagination();
    const QSizeF sheet = pagination.printSize();
    const QTransform toOverlay = pageToOverlay();
    const QRectF page = toOverlay.mapRect(QRectF(0, 0, layout->width(), layout->height()));
    QPen pen(brighterWithWhiteByAmount(QColor(Qt::blue), 0.1));
    pen.setColor([&] {
        QColor color = pen.color();
        color.setAlphaF(0.7f);
        return color;
    }());
    pen.setWidth(1);
    pen.setDashPattern({2.0, 2.0});
    painter.save();
    painter.setPen(pen);
    // Only boundaries between sheets get a line: three sheets across give lines at one and two
    // sheet widths, a single sheet none.
    for (int across = 1; across < pagination.printHorizPageCount(); ++across) {
        // Moved to the middle of a pixel, so that the line fills one column: 123.7 becomes 123.5.
        const double x = std::floor(toOverlay.map(QPointF(sheet.width() * across, 0)).x()) + 0.5;
        painter.drawLine(QPointF(x, std::floor(page.top())), QPointF(x, std::floor(page.bottom())));
    }
    for (int down = 1; down < pagination.printVertPageCount(); ++down) {
        const double y = std::floor(toOverlay.map(QPointF(0, sheet.height() * down)).y()) + 0.5;
        painter.drawLine(QPointF(std::floor(page.left()), y), QPointF(std::floor(page.right()), y));
    }
    painter.restore();
}

QPainterPath PageOverlay::animatedSelectionPath() const
{
    QPainterPath outline;
    for (const DisplayItem *item : m_view.document().selectedDisplayItems())
        outline.addPath(item->animatedSelectionPath());
    return outline;
}

bool PageOverlay::drawAnimatedOutline(QPainter &painter)
{
    const QPainterPath outline = animatedSelectionPath();
    if (outline.isEmpty()) {
        m_dashTimer.stop();
        return false;
    }
    // The path is mapped instead of the painter scaled, so the pen stays 2 pixels wide.
    const QPainterPath shown = pageToOverlay().map(outline);
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, false);
    QPen pen(QColor::fromRgbF(1, 1, 1, 0.75f), 2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    // A solid light stroke goes under the dashes and shows in their gaps, so the outline stands
    // out on dark and light pages alike.
    painter.strokePath(shown, pen);
    pen.setColor(m_view.hasFocus() ? palette().color(QPalette::Highlight) : QColor(Qt::lightGray));
    // Pattern and offset count in pen widths. At width 2 a dash and its gap repeat every 10
    // pixels, and the phase is a shift in pixels.
    pen.setDashPattern({5.0 / 2, 5.0 / 2});
    pen.setDashOffset(m_phase / 2);
    painter.strokePath(shown, pen);
    painter.restore();
    if (!m_dashTimer.isActive())
        m_dashTimer.start();
    return true;
}

void PageOverlay::dashStep()
{
    // In the background the outline stands still.
    if (!window()->isActiveWindow())
        return;
    m_phase -= 1;
    // A phase of 10 is one whole period and looks like 0, so going from 1 to 10 makes no jump.
    if (m_phase < 1)
        m_phase = 10;
    update();
}

void PageOverlay::drawHandles(QPainter &painter, bool active) const
{
    const QTransform toOverlay = pageToOverlay();
    const QColor frame = active ? QColor(Qt::black) : QColor(Qt::lightGray);
    const QColor cross = active ? QColor(Qt::darkGray) : QColor(Qt::lightGray);
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, false);
    for (const QList<ControlPointDescription> &handles : m_view.selectionPoints()) {
        for (const ControlPointDescription &handle : handles) {
            // Whole screen pixels at every zoom, as the pointer reaches them.
            const QRectF square = ElementHitTesting::controlPointRect(toOverlay.map(handle.point));
            const QRect r(QPoint(int(std::floor(square.left())), int(std::floor(square.top()))),
                          QSize(int(std::round(square.width())), int(std::round(square.height()))));
            painter.fillRect(r, Qt::white);
            painter.setPen(frame);
            // A one-pixel pen draws a rectangle one pixel wider and higher than its size; the
            // adjustment keeps the frame on the filled square.
            painter.drawRect(r.adjusted(0, 0, -1, -1));
            if (handle.locked) {
                painter.setPen(cross);
                // The cross stays inside the frame: in a square of 7 pixels at 0 it runs from (1,
                // 1) to (5, 5).
                painter.drawLine(r.topLeft() + QPoint(1, 1), r.bottomRight() - QPoint(1, 1));
                painter.drawLine(r.bottomLeft() + QPoint(1, -1), r.topRight() + QPoint(-1, 1));
            }
        }
    }
    painter.restore();
}

void PageOverlay::drawBand(QPainter &painter) const
{
    const QRectF band = m_view.selectionRect();
    // Null means that both sides are zero; a band dragged straight along one axis passes.
    if (band.isNull())
        return;
    const QRect shown = pageToOverlay().mapRect(band).toAlignedRect();
    painter.save();
    painter.fillRect(shown, QColor::fromRgbF(0, 0, 0, 0.1f));
    painter.setPen(QColor::fromRgbF(1, 1, 1, 0.8f));
    // Runs through the middle of the edge pixels: 10 pixels from 0 give lines at 0.5 and 9.5.
    painter.drawRect(QRectF(shown).translated(0.5, 0.5).adjusted(0, 0, -1, -1));
    painter.restore();
}

QString PageOverlay::statusText() const
{
    // The status of a run wins over the wording worked out from the view below.
    if (!m_runStatus.isEmpty())
        return m_runStatus;
    if (!m_view.isLentToOutput())
        return {};
    const CalendarLayout *layout = m_view.currentLayout();
    const bool printing = layout && layout->drawingState().calendarPrinting();
    return ovString(printing ? OverlayStatusPrinting : OverlayStatusExporting);
}

void PageOverlay::setOverlayStatus(const QString &status)
{
    m_runStatus = status;
    // repaint paints within this call, while update would only queue a paint event. An empty
    // status takes the bubble away in the same way.
    repaint();
}

void PageOverlay::drawStatusBubble(QPainter &painter, const QString &text) const
{
    const QSize textSize = fontMetrics().size(0, text);
    const double spinnerSide = textSize.height() + 4;
    // The width is 20 of margin, the spinner, a gap of 8, the text and 20 again. Text of 100 by 16
    // gives a spinner of 20 and a bubble of 168 by 40, with the text starting at 48.
    QRectF bubble(QPointF(0, 0), QSizeF(textSize) + QSizeF(40 + spinnerSide + 8, 24));
    bubble.moveCenter(QRectF(rect()).center());
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::lightGray);
    painter.setBrush(QColor::fromRgbF(1, 1, 1, 0.8f));
    painter.drawRoundedRect(bubble.adjusted(2, 2, -2, -2), 8, 8);
    const QRectF spinner(bubble.left() + 20, bubble.center().y() - spinnerSide / 2, spinnerSide, spinnerSide);
    drawSpinner(painter, spinner);
    painter.setPen(palette().color(QPalette::WindowText));
    painter.drawText(bubble.adjusted(20 + spinnerSide + 8, 0, -20, 0), Qt::AlignVCenter | Qt::AlignLeft, text);
}

void PageOverlay::drawSpinner(QPainter &painter, const QRectF &square) const
{
    // Spokes fading behind the lit one, which goes round.
    const double outer = square.width() / 2;
    const double inner = outer * 0.45;
    const QColor ink = palette().color(QPalette::WindowText);
    painter.save();
    painter.translate(square.center());
    for (int spoke = 0; spoke < SpinnerSpokes; ++spoke) {
        // Steps since this spoke was lit; adding the count keeps the remainder from going
        // negative. At step 2, spoke 2 gives 0, spoke 1 gives 1 and spoke 3 gives 11.
        const int behind = (m_spinnerStep - spoke + SpinnerSpokes) % SpinnerSpokes;
        QColor colour = ink;
        // Fades evenly from 1.0 for the lit spoke to 0.25 for the one 11 steps behind.
        colour.setAlphaF(float(1.0 - 0.75 * behind / (SpinnerSpokes - 1)));
        painter.setPen(QPen(colour, std::max(1.5, outer / 5), Qt::SolidLine, Qt::RoundCap));
        const double angle = 2 * M_PI * spoke / SpinnerSpokes;
        // As y grows downwards, spoke 0 points up and the rest follow clockwise: spoke 3, at a
        // quarter turn, points right.
        const QPointF direction(std::sin(angle), -std::cos(angle));
        painter.drawLine(direction * inner, direction * outer);
    }
    painter.restore();
}
