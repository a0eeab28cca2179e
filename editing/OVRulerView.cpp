/*
 * Paints a ruler beside the page and works out its labels and marks. Page lengths are scaled by
 * the view's zoom and shifted by the view's offset from the ruler, so scrolling moves the zero
 * point. labelStep picks the step in units, labelSpacing turns it into pixels, labels lists the
 * positions and drawTicks divides the gaps. No scroll position or zoom is stored here, so the
 * owner has to ask for a repaint when either changes.
 */
#include "editing/OVRulerView.h"

#include "editing/CalendarView.h"
#include "editing/mouse/PageMouse.h"
#include "elements/units/UnitsFormatter.h"
#include "graphics/ColorAdditions.h"
#include "graphics/GradientFill.h"

#include <QCursor>
#include <QPainter>

#include <array>
#include <cmath>

namespace {

double pointsPerUnit(LengthUnit unit)
{
    return transformUnitsValue(1.0f, unit, LengthUnit::Points);
}

// The round steps of each unit, smallest first, and the ticks between two
// labels.
struct UnitSteps
{
    std::array<int, 9> steps;
    int ticksBetweenLabels;
};

UnitSteps stepsOf(LengthUnit unit)
{
    switch (unit) {
    case LengthUnit::Inches:
        return {{1, 2, 5, 10, 20, 50, 100, 200, 500}, 8};
    case LengthUnit::Centimeters:
        return {{1, 2, 5, 10, 20, 50, 100, 200, 500}, 10};
    case LengthUnit::Points:
        // Points shares the return below with values outside the enum, so every path returns
        // steps.
        break;
    }
    return {{10, 20, 50, 100, 200, 500, 1000, 2000, 5000}, 10};
}

} // namespace

OVRulerView::OVRulerView(Orientation orientation, CalendarView &view, QWidget *parent)
    : QWidget(parent)
    , m_orientation(orientation)
    , m_view(view)
{
    // Mouse events pass through to whatever lies beneath the ruler.
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setFocusPolicy(Qt::NoFocus);
}

int OVRulerView::labelStep(LengthUnit unit, double zoom)
{
    const UnitSteps steps = stepsOf(unit);
    // Relies on the steps rising, so the first that fits is the smallest. For points at zoom 1, 10
    // and 20 fall short of 40 pixels and 50 is taken; at zoom 0.5, 50 gives 25 pixels and 100 is
    // taken.
    for (const int step : steps.steps) {
        if (step * pointsPerUnit(unit) * zoom >= MinLabelSpacing)
            return step;
    }
    // Fallback when even the largest step falls short, which for points happens below zoom 0.008.
    return steps.steps.back();
}

double OVRulerView::rulerPosition(double pagePoints) const
{
    const double viewPixels = pagePoints * m_view.zoom().factor();
    // The page view's top left corner in the ruler's coordinates; mapTo needs the ruler's parent
    // to be an ancestor of the view. Scrolled by 100 pixels at zoom 2, page point 72 lands at -100
    // + 144 = 44.
    const QPoint origin = m_view.mapTo(parentWidget(), QPoint(0, 0)) - pos();
    return (m_orientation == Orientation::Horizontal ? origin.x() : origin.y()) + viewPixels;
}

QList<int> OVRulerView::markPositions() const
{
    if (!window()->isActiveWindow())
        return {};
    const bool horizontal = m_orientation == Orientation::Horizontal;
    const PageMouse::Gesture gesture = m_view.mouse().gesture();
    if (gesture == PageMouse::Gesture::Moving) {
        // Rounds outwards to whole points, so the marks enclose the selection. The far edge is
        // left plus width because QRect::right() is one less, and the final -1 keeps the mark
        // inside that edge. At zoom 1 with no offset, a selection from 10.4 to 20.2 is marked at
        // 10 and 20.
        const QRect edges = m_view.selectionBounds().toAlignedRect();
        return horizontal ? QList<int>{int(std::floor(rulerPosition(edges.left()))),
                                       int(std::floor(rulerPosition(edges.left() + edges.width()))) - 1}
                          : QList<int>{int(std::floor(rulerPosition(edges.top()))),
                                       int(std::floor(rulerPosition(edges.top() + edges.height()))) - 1};
    }
    if (gesture == PageMouse::Gesture::Resizing || gesture == PageMouse::Gesture::Rotating) {
        const QPointF handle = m_view.mouse().handlePoint().toPointF();
        return {int(std::floor(rulerPosition(horizontal ? handle.x() : handle.y())))};
    }
    const QWidget *viewport = m_view.parentWidget();
    const QPoint pointer = viewport->mapFromGlobal(QCursor::pos());
    // The test is against the viewport, not the page, so a pointer on the grey beside the page is
    // marked too.
    if (!viewport->rect().contains(pointer))
        return {};
    const QPoint inRuler = mapFromGlobal(QCursor::pos());
    return {horizontal ? inRuler.x() : inRuler.y()};
}

void OVRulerView::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    const QRectF bounds = rect();
    const bool horizontal = m_orientation == Orientation::Horizontal;
    fillGradientInRect(painter, bounds, 0, Qt::white, QColor::fromRgbF(0.9f, 0.9f, 0.9f), horizontal ? 0 : -90);
    painter.setPen(Qt::lightGray);
    if (horizontal)
        painter.drawLine(QPointF(0, bounds.bottom() - 0.5), QPointF(bounds.right(), bounds.bottom() - 0.5));
    else
        painter.drawLine(QPointF(bounds.right() - 0.5, 0), QPointF(bounds.right() - 0.5, bounds.bottom()));
    drawTicks(painter);
    const QList<int> marks = markPositions();
    const bool following = m_view.mouse().gesture() == PageMouse::Gesture::None;
    const QColor markColour = following ? QColor::fromRgbF(0, 0, 0, 0.6f)
                                        : brighterWithWhiteByAmount(QColor(Qt::blue), 0.3);
    for (const int at : marks) {
        // One pixel short of the full thickness, which leaves the border line along the bottom
        // unbroken.
        if (horizontal)
            painter.fillRect(QRect(at, 0, 1, Thickness - 1), markColour);
        else
            painter.fillRect(QRect(0, at, Thickness, 1), markColour);
    }
}

double OVRulerView::labelSpacing() const
{
    const LengthUnit unit = displayUnit();
    const double zoom = m_view.zoom().factor();
    return labelStep(unit, zoom) * pointsPerUnit(unit) * zoom;
}

QList<OVRulerView::Label> OVRulerView::labels() const
{
    const int step = labelStep(displayUnit(), m_view.zoom().factor());
    const double spacing = labelSpacing();
    const double length = m_orientation == Orientation::Horizontal ? width() : height();
    const double zeroAt = rulerPosition(0);
    QList<Label> shown;
    // Starts at the last label at or before the ruler's start, so the ticks after a label that is
    // out of sight are still drawn. With zero at 30 and a spacing of 50, n starts at -1 and the
    // label stands at -20. The loop ends only by passing the length, so the zoom must be above
    // zero.
    for (qint64 n = qint64(std::floor(-zeroAt / spacing));; ++n) {
        const double at = zeroAt + double(n) * spacing;
        if (at > length)
            break;
        shown.append({at, QString::number(n * step)});
    }
    return shown;
}

void OVRulerView::drawTicks(QPainter &painter) const
{
    const double spacing = labelSpacing();
    const int ticks = stepsOf(displayUnit()).ticksBetweenLabels;
    const bool horizontal = m_orientation == Orientation::Horizontal;
    QFont font = painter.font();
    font.setPixelSize(9);
    painter.setFont(font);
    painter.setPen(QColor(90, 90, 90));
    for (const Label &label : labels()) {
        for (int tick = 0; tick < ticks; ++tick) {
            // The half pixel puts a one-pixel line on the centre of its pixel row or column.
            const double at = std::floor(label.at + tick * spacing / ticks) + 0.5;
            // Full length at a label, half midway, a quarter elsewhere. With 8 ticks, tick 4 is 8
            // pixels long and the other short ones 4.
            const double reach = tick == 0 ? Thickness : tick * 2 == ticks ? Thickness / 2.0 : Thickness / 4.0;
            if (horizontal)
                painter.drawLine(QPointF(at, Thickness - reach), QPointF(at, Thickness));
            else
                painter.drawLine(QPointF(Thickness - reach, at), QPointF(Thickness, at));
        }
        if (horizontal) {
            painter.drawText(QPointF(label.at + 2, 9), label.text);
        } else {
            // The turned text reads downwards. Saving and restoring keeps the shift and rotation
            // from adding up over the labels.
            painter.save();
            painter.translate(9, label.at + 2);
            painter.rotate(90);
            painter.drawText(QPointF(0, 0), label.text);
            painter.restore();
        }
    }
}
