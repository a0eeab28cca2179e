/*
 * Passes the questions of the mouse and title-editing code on to the calendar view, converting
 * between page and view coordinates with the view's current zoom. It keeps little of its own: the
 * read-out text with its tip, and the title editor, both made when first needed and then reused.
 */
#include "editing/PageViewHooks.h"

#include "editing/CalendarView.h"
#include "editing/mouse/PageMouse.h"
#include "elements/tokenviews/OVDateTokenTextView.h"
#include "elements/units/UnitsFormatter.h"
#include "widgets/tooltip/KWToolTip.h"

#include <QCursor>

PageViewHooks::PageViewHooks(CalendarView &view)
    : m_view(view)
{
}

// Defined here, where KWToolTip is a complete type: the header only declares it, and the
// unique_ptr needs the full type to delete it.
PageViewHooks::~PageViewHooks() = default;

double PageViewHooks::zoom() const
{
    return m_view.zoom().factor();
}

bool PageViewHooks::autoscroll(const PagePoint &pagePoint)
{
    return m_view.autoscroll(pagePoint.toPointF());
}

void PageViewHooks::setCursor(const QCursor &cursor)
{
    m_view.setCursor(cursor);
}

void PageViewHooks::unsetCursor()
{
    m_view.unsetCursor();
}

QObject &PageViewHooks::viewObject()
{
    return m_view;
}

const LengthFormatter &PageViewHooks::unitsFormatter() const
{
    return UnitsFormatter::defaultUnitsFormatter();
}

void PageViewHooks::setInfoString(const QString &text)
{
    m_infoString = text;
    // An empty text makes no tip, but an existing tip is given the empty text too, so that it
    // stops showing the old one.
    if (!m_infoTip) {
        if (text.isEmpty())
            return;
        m_infoTip = std::make_unique<KWToolTip>();
    }
    m_infoTip->setString(text);
}

bool PageViewHooks::isCalendarViewFocused() const
{
    return m_view.isCalendarViewFocused();
}

GridDragDriver &PageViewHooks::gridDragDriver()
{
    return m_view.mouse().driver();
}

std::optional<PagePoint> PageViewHooks::pointerLocation() const
{
    // Reads where the pointer is now, not where the last event was; a point is returned even when
    // the pointer is off the page.
    return m_view.pagePoint(ViewPoint{QPointF(m_view.mapFromGlobal(QCursor::pos()))});
}

OVDateTokenTextView *PageViewHooks::titleFieldEditor(const TitleEditableObject &)
{
    if (!m_titleEditor)
        m_titleEditor = new OVDateTokenTextView(&m_view);
    // The title shows as large as the page draws it.
    m_titleEditor->setPageZoom(m_view.zoom().factor());
    return m_titleEditor;
}

bool PageViewHooks::isEditingTitle() const
{
    return m_titleEditor && m_titleEditor->isVisible();
}

QRect PageViewHooks::viewRectFromPageRect(const QRectF &pageRect) const
{
    // Rounds outward to whole pixels: edges at 10.2 and 19.6 become 10 and 20. Converting back can
    // thus give a slightly larger rectangle.
    return m_view.zoom().toView(pageRect).value.toAlignedRect();
}

QRectF PageViewHooks::pageRectFromViewRect(const QRect &viewRect) const
{
    return m_view.zoom().toPage(ViewRect{QRectF(viewRect)});
}

