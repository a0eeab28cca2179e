#pragma once

#include <QRect>
#include <QRectF>

class OVDateTokenTextView;
class TitleEditableObject;

// What the in-place title editing of a page element asks of the view that
// shows the page. The page view implements it: it owns the editor, one per
// window, as its child, and takes the keyboard back when an edit ends.
class TitleEditorHost
{
public:
    virtual ~TitleEditorHost() = default;

    // The view's title editor for `target`, made on first use; null when the
    // view has none to give.
    virtual OVDateTokenTextView *titleFieldEditor(const TitleEditableObject &target) = 0;
    // A rectangle of the page in the view's coordinates, as zoomed and
    // scrolled there.
    virtual QRect viewRectFromPageRect(const QRectF &pageRect) const = 0;
    virtual QRectF pageRectFromViewRect(const QRect &viewRect) const = 0;
};
