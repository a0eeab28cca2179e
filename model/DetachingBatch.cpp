/*
 * Holds back the catalogue, exception dates and pending changes of a series while occurrences are
 * detached; batches are counted on the master, so only the last to end flushes the store.
 */
#include "model/DetachingBatch.h"

#include "platform/store/ManagedObjectContext.h"

DetachingBatch::DetachingBatch(CalendarEvent &master)
    : m_master(master)
{
    ++m_master.m_detachingBatches;
    m_catalogue.emplace(master);
    if (Recurrence *rule = master.recurrence())
        m_exceptionDates.emplace(*rule);
}

DetachingBatch::~DetachingBatch()
{
    m_exceptionDates.reset();
    m_catalogue.reset();
    if (--m_master.m_detachingBatches > 0)
        return;
    if (ManagedObjectContext *context = m_master.managedObjectContext())
        context->processPendingChanges();
}
