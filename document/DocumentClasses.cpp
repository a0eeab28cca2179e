#include "document/DocumentClasses.h"

#include "document/CalendarLayout.h"
#include "document/LayoutIntervalPage.h"
#include "model/ModelClasses.h"
#include "platform/store/ManagedObjectClassRegistry.h"

void registerDocumentClasses()
{
    static const bool registered = [] {
        registerModelClasses();
        ManagedObjectClassRegistry::registerClass<CalendarLayout>(QStringLiteral("CalendarLayout"));
        ManagedObjectClassRegistry::registerClass<LayoutIntervalPage>(QStringLiteral("LayoutIntervalPage"));
        return true;
    }();
    Q_UNUSED(registered);
}
