#pragma once

#include <QRectF>
#include <QVariant>

class CalendarLayout;
class QPainter;

// The background every page of a layout shares: nothing, a colour, or a
// two-colour gradient at an angle, with the layout's picture over it, and a
// tint while a file is dragged over the empty page, whose picture a drop
// makes the background.
class LayoutBackground
{
public:
    enum ColorMode {
        NoColor = 0,
        SolidColor = 1,
        GradientColor = 2,
    };
    // What a drag carries, as the page view names it.
    enum DraggedObjectType {
        DraggedFilePath = 1,
    };

    explicit LayoutBackground(CalendarLayout &layout);
    LayoutBackground(const LayoutBackground &) = delete;
    LayoutBackground &operator=(const LayoutBackground &) = delete;

    // Paints the page rectangle; a solid colour only where `updateRect`
    // meets it. The picture is placed in the page by its placement mode.
    void draw(QPainter &painter, const QRectF &pageRect, const QRectF &updateRect) const;
    // Whether the view must paint its own colour under the page: unless the
    // page's colours are all opaque.
    bool needsBackStopToDraw() const;

    bool isHandlingExternalDrag() const { return m_handlingExternalDrag; }
    void dragEntered();
    void dragExited();
    // A file path puts its picture in the background; answers whether it did.
    bool performDrag(const QVariant &object, DraggedObjectType type);
    void concludeDrag();

private:
    void setHandlingExternalDrag(bool handling);

    CalendarLayout &m_layout;
    bool m_handlingExternalDrag = false;
};
