#pragma once

#include "platform/values/NestingCounter.h"

#include <QScopedValueRollback>

class ManagedObject;

// What a page element's requests to be drawn again do: mark its drawing cache
// stale, and queue one redraw notification per element and event-loop turn
// for the page view. Requests can be held back (a nesting counter) and are
// ignored while the document reverts.
class ElementRedraw
{
public:
    explicit ElementRedraw(const ManagedObject &element);
    ElementRedraw(const ElementRedraw &) = delete;
    ElementRedraw &operator=(const ElementRedraw &) = delete;

    // The element changed: its cache is made again at the next drawing
    // (unless it is only being moved, which leaves the drawing as it was),
    // and the page view is told.
    void needsDisplay();
    // The page view is told; the cache stays.
    void needsCacheRedisplay();
    // Told at once: the inspectors' view of the element, and its selection
    // feedback.
    void needsUIUpdate() const;
    void needsOverlaySelectionUpdate() const;

    // When the page view was last told (RedrawRequestClock).
    quint64 lastDisplayRequest() const { return m_lastDisplayRequest; }

    bool cacheIsStale() const { return m_regenCacheImage; }
    void markCacheStale() { m_regenCacheImage = true; }
    // The drawing has made the cache again.
    void markCacheCurrent() { m_regenCacheImage = false; }

    // Set when the document starts reverting; cleared when the element is
    // set up or read again.
    bool isAboutToRevert() const { return m_aboutToRevert; }
    void setAboutToRevert(bool aboutToRevert) { m_aboutToRevert = aboutToRevert; }

    // While the element is only moved, its changes keep the drawing cache.
    bool isOnlyMoving() const { return m_onlyMoving; }
    [[nodiscard]] QScopedValueRollback<bool> onlyMoving() { return QScopedValueRollback<bool>(m_onlyMoving, true); }

    bool needsDisplaySuppressed() const { return m_suppressNeedsDisplay.isRaised(); }
    [[nodiscard]] NestingCounter::Scope suppressingNeedsDisplay() { return m_suppressNeedsDisplay.raised(); }
    // Nothing is drawn while raised.
    bool drawingSuppressed() const { return m_suppressDrawing.isRaised(); }
    [[nodiscard]] NestingCounter::Scope suppressingDrawing() { return m_suppressDrawing.raised(); }

private:
    void postNeedsDisplayNotification();

    const ManagedObject &m_element;
    quint64 m_lastDisplayRequest = 0;
    bool m_regenCacheImage = false;
    bool m_aboutToRevert = false;
    bool m_onlyMoving = false;
    NestingCounter m_suppressNeedsDisplay;
    NestingCounter m_suppressDrawing;
};
