#pragma once

#include "elements/units/LengthUnit.h"

#include <QWidget>

class CalendarView;

// One of the page's two rulers, in the scroll view's margin beside the
// page: the page's lengths in the unit of the "DisplayUnits" setting on a
// soft gradient, labels at least MinLabelSpacing pixels apart at any zoom,
// and a thin mark where the pointer is. While elements are moved it marks
// the selection's outer edges instead, while one is resized or turned the
// handle being dragged. It shows no markers of its own.
class OVRulerView : public QWidget
{
    Q_OBJECT
public:
    enum class Orientation {
        Horizontal,
        Vertical,
    };
    static constexpr int Thickness = 16;
    static constexpr int MinLabelSpacing = 40;

    OVRulerView(Orientation orientation, CalendarView &view, QWidget *parent);

    Orientation orientation() const { return m_orientation; }
    // The labelled step, in the unit, for lengths in `unit` at `zoom` (view
    // pixels to the point): the smallest of the unit's round steps whose
    // labels stand MinLabelSpacing pixels apart or more. Always a whole
    // number of units: finer parts are ticks between the labels.
    static int labelStep(LengthUnit unit, double zoom);
    struct Label
    {
        // In the ruler's own pixels along it.
        double at;
        QString text;
    };
    // The labels the ruler shows, from the last one at or before its start
    // to its end: whole numbers of the unit, written out at any size.
    QList<Label> labels() const;
    // Where the marks stand along the ruler, in its own pixels; none while
    // the window is in the background or the pointer is outside the page's
    // part of the window.
    QList<int> markPositions() const;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    // A page length (points) along the ruler, in the ruler's own pixels.
    double rulerPosition(double pagePoints) const;
    // Pixels from one label to the next, for the unit at the view's zoom.
    double labelSpacing() const;
    void drawTicks(QPainter &painter) const;

    Orientation m_orientation;
    CalendarView &m_view;
};
