/*
 * Puts a layout into its output state on construction and back on destruction, however the scope
 * is left. The purpose selects one flag setter, which both ends call. The resolution flag and the
 * shown page are left to the members' own destructors, which run after the destructor's body.
 */
#include "document/printing/PrintingState.h"

#include "document/CalendarLayout.h"
#include "model/CalendarImage.h"
#include "platform/store/UndoRegistrationPause.h"

namespace {

constexpr double ActualSize = 100;

} // namespace

PrintingState::PrintingState(CalendarLayout &layout, OutputPurpose purpose)
    : m_layout(layout)
    , m_setOutputState(purpose == OutputPurpose::Printing ? &CalendarLayout::setCalendarPrinting
                                                          : &CalendarLayout::setExportingCalendarToImage)
    , m_prePrintingMagnification(layout.scale())
    , m_highResolution(CalendarImage::forcingHighRezDrawing())
    , m_pages(layout)
{
    if (m_prePrintingMagnification != ActualSize)
        setZoom(ActualSize);
    (m_layout.*m_setOutputState)(true);
    m_layout.forceItemsToRedraw();
}

PrintingState::~PrintingState()
{
    (m_layout.*m_setOutputState)(false);
    // Comes after the flag is cleared, so that the items are redrawn for the window and not for
    // output.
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
