#pragma once

#include <QRectF>

class GoToDatePanel;

// What the document's commands ask of its window: the part of the page in
// view, the keyboard focus, and the window's go-to-date sheet. The document
// window implements it; a document without a window has none.
class DocumentWindowServices
{
public:
    virtual ~DocumentWindowServices() = default;

    // In page coordinates.
    virtual QRectF visibleRect() const = 0;
    // The page view takes the keyboard focus.
    virtual void focusPageView() = 0;
    virtual bool isPageViewFocused() const = 0;
    virtual GoToDatePanel &goToDatePanel() = 0;
};
