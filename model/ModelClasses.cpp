#include "model/ModelClasses.h"

#include "model/Calendar.h"
#include "model/OVManagedObject.h"
#include "platform/store/ManagedObjectClassRegistry.h"

void registerModelClasses()
{
    static const bool registered = [] {
        ManagedObjectClassRegistry::registerClass<Calendar>(QStringLiteral("Calendar"));
        // Entities whose own classes come later still need the undo counters.
        ManagedObjectClassRegistry::registerClass<OVManagedObject>(QStringLiteral("Event"));
        ManagedObjectClassRegistry::registerClass<OVManagedObject>(QStringLiteral("CalendarImage"));
        ManagedObjectClassRegistry::registerClass<OVManagedObject>(QStringLiteral("DisplayStyle"));
        return true;
    }();
    Q_UNUSED(registered);
}
