#pragma once

#include "widgets/gradient/KWGradientView.h"

#include <functional>

class CalendarLayout;
class KWEndCapButton;
class KWEndCapPopUpButton;
class OVIntervalNamesPopUpButton;

// The bar under the page: the zoom pop-up, the previous and next buttons
// around the page pop-up, and the button that shows and hides the event list. It shows the layout it is given; the
// window gives it the current one again whenever the layout, its page, its
// zoom or its pages change, so the controls keep in step.
class DocumentBottomBar : public KWGradientView
{
    Q_OBJECT
public:
    // `perform` runs a window command by name ("zoomIn:", "nextLayoutInterval:").
    explicit DocumentBottomBar(std::function<void(const QString &)> perform, QWidget *parent = nullptr);

    void showLayout(CalendarLayout *layout);
    void showEventListShowing(bool showing);

    KWEndCapPopUpButton *magnificationPopUpButton() const { return m_magnification; }
    KWEndCapButton *previousIntervalButton() const { return m_previous; }
    KWEndCapButton *nextIntervalButton() const { return m_next; }
    OVIntervalNamesPopUpButton *intervalPopUpButton() const { return m_pages; }
    KWEndCapButton *toggleEventsButton() const { return m_toggleEvents; }

private:
    void chooseMagnification(int index);

    std::function<void(const QString &)> m_perform;
    CalendarLayout *m_layout = nullptr;
    KWEndCapPopUpButton *m_magnification;
    KWEndCapButton *m_previous;
    KWEndCapButton *m_next;
    OVIntervalNamesPopUpButton *m_pages;
    KWEndCapButton *m_toggleEvents;
};
