#pragma once

class DisplayStyle;

// What a display style asks of the object whose look it is.
class DisplayStyleParent
{
public:
    virtual ~DisplayStyleParent() = default;

    virtual bool displayStyleCanEditDayNumber(DisplayStyle *style) = 0;
    virtual bool displayStyleCanEditImage(DisplayStyle *style) = 0;
    virtual bool displayStyleFrameCanBeNonRectangular(DisplayStyle *style) = 0;
    virtual void displayStyleNeedsDisplay(DisplayStyle *style) = 0;
    virtual void displayStyleNeedsUIUpdate(DisplayStyle *style) = 0;
    // Only owners listed in the event list have rows to refresh.
    virtual void displayStyleEventListNeedsRefresh() {}
};
