#include "model/OVManagedObjectContext.h"

#include "model/Calendar.h"
#include "model/ModelClasses.h"
#include "model/ModelLog.h"
#include "platform/store/UndoRegistrationPause.h"


namespace {

std::shared_ptr<const ManagedObjectModel> programModel()
{
    registerModelClasses();
    return ManagedObjectModel::shared();
}

} // namespace

OVManagedObjectContext::OVManagedObjectContext(QObject *parent) : ManagedObjectContext(programModel(), parent) {}

OVManagedObjectContext::~OVManagedObjectContext() = default;

Calendar *OVManagedObjectContext::rootCalendar()
{
    const std::shared_ptr<ManagedObject> cached = m_contextRootCalendar.lock();
    if (cached && cached->managedObjectContext() == this && !cached->isDeleted())
        return static_cast<Calendar *>(cached.get());
    Calendar *calendar = fetchRootCalendar();
    m_contextRootCalendar = calendar ? calendar->weak_from_this() : std::weak_ptr<ManagedObject>();
    return calendar;
}

Calendar *OVManagedObjectContext::fetchRootCalendar()
{
    FetchRequest request;
    request.entityName = QStringLiteral("Calendar");
    const QList<ManagedObject *> found = [&] {
        const UndoRegistrationPause pause(this);
        return executeFetchRequest(request);
    }();
    Calendar *calendar = found.size() == 1 ? dynamic_cast<Calendar *>(found.first()) : nullptr;
    if (!calendar)
        qCWarning(modelLog, "no rootCalendar in managed object context");
    return calendar;
}

void OVManagedObjectContext::setUpTempItemContext()
{
    m_tempItemMOC = std::make_unique<ManagedObjectContext>(sharedModel());
}

ManagedObjectContext *OVManagedObjectContext::tempItemContext() const
{
    if (!m_tempItemMOC)
        qCWarning(modelLog, "OVManagedObjectContext::tempItemContext is NIL!!!");
    return m_tempItemMOC.get();
}

void OVManagedObjectContext::destroyTempItemContext()
{
    m_tempItemMOC.reset();
}
