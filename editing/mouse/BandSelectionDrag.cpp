/*
 * Turns pointer positions into a band and the band into the document's selection. The constructor,
 * and then each dragTo(), goes through apply(), which shows the band and passes on the selection
 * only if it changed; released() hides the band and looks at what was last applied.
 */
#include "editing/mouse/BandSelectionDrag.h"

#include "document/CalendarDocument.h"
#include "editing/CalendarView.h"

#include <cmath>

BandSelectionDrag::BandSelectionDrag(CalendarView &view, const PagePoint &start, Mode mode)
    : m_view(view)
    , m_start(start)
    , m_mode(mode)
    , m_applied(view.document().selectedDisplayItems())
{
    // Applied at the press already: without Adding, elements the first band misses are deselected
    // before any movement.
    apply(bandBetween(start, start));
}

void BandSelectionDrag::dragTo(const PagePoint &pagePoint, DragInfoTip &)
{
    apply(bandBetween(m_start, pagePoint));
}

void BandSelectionDrag::released(Qt::KeyboardModifiers)
{
    m_view.setSelectionRect(QRectF());
    if (m_applied.isEmpty())
        m_view.document().clearEventListSelection();
}

QRectF BandSelectionDrag::bandBetween(const PagePoint &start, const PagePoint &point)
{
    if (point == start)
        return QRectF(start.toPointF(), QSizeF(1, 1));
    const double left = std::min(start.x(), point.x());
    const double top = std::min(start.y(), point.y());
    const double width = std::max(1.0, std::abs(point.x() - start.x()));
    const double height = std::max(1.0, std::abs(point.y() - start.y()));
    // From x 10.4 to 10.8 the width is raised to 1, the right edge 11.4 goes up to 12 and the left
    // down to 10.
    const double right = std::ceil(left + width);
    const double bottom = std::ceil(top + height);
    return QRectF(QPointF(std::floor(left), std::floor(top)), QPointF(right, bottom));
}

void BandSelectionDrag::apply(const QRectF &band)
{
    m_view.setSelectionRect(band);
    const QList<DisplayItem *> met = m_view.displayItemsInRect(band);
    QList<DisplayItem *> selection;
    // Bottom first, as the page holds them.
    for (DisplayItem *item : m_view.displayItems()) {
        // m_applied is still the previous step's result here, which is how Adding keeps elements
        // the band has left.
        if (met.contains(item) || (m_mode == Mode::Adding && m_applied.contains(item)))
            selection.append(item);
    }
    if (selection == m_applied)
        return;
    m_applied = selection;
    m_view.document().setSelectedDisplayItems(selection);
}
