#pragma once

#include "platform/bindings/BindingObservation.h"
#include "widgets/gradient/KWGradientView.h"

#include <functional>
#include <memory>

class BoundValue;
class CalendarLayout;
class KeyPathLink;
class KWEndCapButton;
class KWEndCapPopUpButton;
class OVIntervalNamesPopUpButton;

// The bar under the page: the zoom pop-up, the previous and next buttons
// around the page pop-up, and the button that shows and hides the event list.
// Its controls are bound to the document's current layout
// ("calendar.currentLayout" and its zoom, page and page count), so they follow
// a change of layout, of page or of zoom, however it comes (a command, Undo, a
// panel) without the window telling them.
class DocumentBottomBar : public KWGradientView
{
    Q_OBJECT
public:
    // `perform` runs a window command by name ("zoomIn:", "nextLayoutInterval:").
    DocumentBottomBar(const KeyPathLink &document, std::function<void(const QString &)> perform,
                      QWidget *parent = nullptr);
    ~DocumentBottomBar() override;

    // Shows the bound layout again: a pop-up's command item must not leave
    // its own title showing.
    void showBoundLayout();
    void showEventListShowing(bool showing);

    KWEndCapPopUpButton *magnificationPopUpButton() const { return m_magnification; }
    KWEndCapButton *previousIntervalButton() const { return m_previous; }
    KWEndCapButton *nextIntervalButton() const { return m_next; }
    OVIntervalNamesPopUpButton *intervalPopUpButton() const { return m_pages; }
    KWEndCapButton *toggleEventsButton() const { return m_toggleEvents; }

private:
    struct Binding
    {
        std::unique_ptr<BoundValue> value;
        BindingObservation observation;
    };

    Binding bind(const KeyPathLink &document, const QString &keyPath, const QString &valueTransformerName = {});
    CalendarLayout *boundLayout() const;
    void chooseMagnification(int index);

    std::function<void(const QString &)> m_perform;
    KWEndCapPopUpButton *m_magnification;
    KWEndCapButton *m_previous;
    KWEndCapButton *m_next;
    OVIntervalNamesPopUpButton *m_pages;
    KWEndCapButton *m_toggleEvents;
    Binding m_layout;
    Binding m_scale;
    // The page number the window shows ("LayoutPageVT"): 1 for the first
    // page, -1 for none.
    Binding m_pageNumber;
    Binding m_pageCount;
    int m_shownPageCount = -1;
};
