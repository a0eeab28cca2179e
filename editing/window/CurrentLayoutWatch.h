#pragma once

#include "platform/store/KeyObservation.h"

#include <functional>
#include <vector>

class CalendarDocument;

// Tells the window when what it shows of the current layout changes: the
// calendar's current layout, or that layout's page, zoom or page count.
class CurrentLayoutWatch
{
public:
    CurrentLayoutWatch(CalendarDocument &document, std::function<void()> changed);

private:
    void attachToCurrentLayout();

    CalendarDocument &m_document;
    std::function<void()> m_changed;
    KeyObservation m_currentLayout;
    std::vector<KeyObservation> m_layoutKeys;
};
