#pragma once

#include "elements/items/TitleEditorHost.h"
#include "grids/mouse/GridPageView.h"

#include <memory>

class CalendarView;
class KWToolTip;

// What the layers below ask of a page view while they handle the mouse or
// edit a title on it: its zoom, scrolling, pointer, cursor, keyboard focus,
// the read-out by the pointer, the drag driver and the window's one title
// editor, which shows the title at the page's zoom.
class PageViewHooks : public GridPageView, public TitleEditorHost
{
public:
    explicit PageViewHooks(CalendarView &view);
    ~PageViewHooks() override;

    // The title editor shows over the page.
    bool isEditingTitle() const;
    // The read-out shown by the pointer; null while none shows.
    QString infoString() const { return m_infoString; }

    // GridPageView
    const LengthFormatter &unitsFormatter() const override;
    void setInfoString(const QString &text) override;
    double zoom() const override;
    bool autoscroll(const PagePoint &pagePoint) override;
    void setCursor(const QCursor &cursor) override;
    void unsetCursor() override;
    bool isCalendarViewFocused() const override;
    TitleEditorHost &titleEditorHost() override { return *this; }
    QObject &viewObject() override;
    GridDragDriver &gridDragDriver() override;
    std::optional<PagePoint> pointerLocation() const override;

    // TitleEditorHost
    OVDateTokenTextView *titleFieldEditor(const TitleEditableObject &target) override;
    QRect viewRectFromPageRect(const QRectF &pageRect) const override;
    QRectF pageRectFromViewRect(const QRect &viewRect) const override;

private:
    CalendarView &m_view;
    QString m_infoString;
    std::unique_ptr<KWToolTip> m_infoTip;
    OVDateTokenTextView *m_titleEditor = nullptr;
};
