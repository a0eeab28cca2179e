#include "document/printing/PrintingState.h"

#include "document/CalendarLayout.h"
#include "model/CalendarImage.h"
#include "platform/store/UndoRegistrationPause.h"

namespace {

constexpr double ActualSize = 100;

} // namespace

PrintingState::PrintingState(CalendarLayout &layout)
    : m_layout(layout)
    , m_prePrintingMagnification(layout.scale())
    , m_highResolution(CalendarImage::forcingHighRezDrawing())
    , m_pages(layout)
{
    if (m_prePrintingMagnification != ActualSize)
        setZoom(ActualSize);
    m_layout.setCalendarPrinting(true);
    m_layout.forceItemsToRedraw();
}

PrintingState::~PrintingState()
{
    m_layout.setCalendarPrinting(false);
    m_layout.forceItemsToRedraw();
    if (m_prePrintingMagnification != ActualSize)
        setZoom(m_prePrintingMagnification);
}

void PrintingState::setZoom(double scale)
{
    // The zoom is the window's business: printing leaves no undo step.
    const UndoRegistrationPause quiet(m_layout.managedObjectContext());
    m_layout.setScale(scale);
}
