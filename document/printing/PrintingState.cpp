#include "document/printing/PrintingState.h"

#include "document/CalendarLayout.h"
#include "model/CalendarImage.h"

namespace {

constexpr double ActualSize = 100;

} // namespace

PrintingState::OutputState::OutputState(CalendarLayout &layout, OutputPurpose purpose)
    : m_layout(layout)
    , m_setOutputState(purpose == OutputPurpose::Printing ? &CalendarLayout::setCalendarPrinting
                                                          : &CalendarLayout::setExportingCalendarToImage)
{
    (m_layout.*m_setOutputState)(true);
}

PrintingState::OutputState::~OutputState()
{
    (m_layout.*m_setOutputState)(false);
    m_layout.forceItemsToRedraw();
    m_layout.needsDisplay();
}

PrintingState::PrintingState(CalendarLayout &layout, OutputPurpose purpose)
    : m_layout(layout)
    , m_outputState(layout, purpose)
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
