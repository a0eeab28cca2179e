#include "document/printing/PrintingState.h"

#include "document/CalendarLayout.h"
#include "model/CalendarImage.h"

namespace {

constexpr double ActualSize = 100;

} // namespace

PrintingState::Printing::Printing(CalendarLayout &layout)
    : m_layout(layout)
{
    m_layout.setCalendarPrinting(true);
}

PrintingState::Printing::~Printing()
{
    m_layout.setCalendarPrinting(false);
    m_layout.forceItemsToRedraw();
    m_layout.needsDisplay();
}

PrintingState::PrintingState(CalendarLayout &layout)
    : m_layout(layout)
    , m_printing(layout)
    , m_prePrintingMagnification(layout.scale())
    , m_highResolution(CalendarImage::forcingHighRezDrawing())
    , m_pages(layout)
{
    if (m_prePrintingMagnification != ActualSize)
        m_layout.setScale(ActualSize);
    m_layout.forceItemsToRedraw();
}

PrintingState::~PrintingState()
{
    if (m_prePrintingMagnification != ActualSize)
        m_layout.setScale(m_prePrintingMagnification);
}
