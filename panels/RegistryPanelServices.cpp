/*
 * Passes each question on to the registry and keeps no state besides the reference, so the
 * registry must outlive it.
 */
#include "panels/RegistryPanelServices.h"

#include "document/CalendarDocument.h"
#include "panels/PanelRegistry.h"

const Calendar *RegistryPanelServices::activeCalendar() const
{
    CalendarDocument *document = m_registry.activeDocument();
    // Null while no document is active.
    return document ? document->calendar() : nullptr;
}

void RegistryPanelServices::goToPaneTab(int pane, int tab, InspectorShow show)
{
    m_registry.goToPaneTab(pane, tab, show == InspectorShow::Force);
}
