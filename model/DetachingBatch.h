#pragma once

#include "model/CalendarEvent.h"
#include "model/Recurrence.h"

#include <optional>

// Many occurrences of one series detached as one change (the exceptions
// that come in with an imported series). While held, the master's
// catalogue, its rule's exception dates and the store's pending changes
// wait, and each is made once when the batch ends rather than once for
// every occurrence, when each would go over the whole series again. Undo
// takes the batch back in the step it belongs to, as before.
class [[nodiscard]] DetachingBatch
{
public:
    explicit DetachingBatch(CalendarEvent &master);
    ~DetachingBatch();
    DetachingBatch(const DetachingBatch &) = delete;
    DetachingBatch &operator=(const DetachingBatch &) = delete;

private:
    CalendarEvent &m_master;
    std::optional<CalendarEvent::CatalogDeferral> m_catalogue;
    std::optional<Recurrence::ExceptionDateBatch> m_exceptionDates;
};
