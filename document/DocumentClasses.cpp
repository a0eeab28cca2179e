#include "document/DocumentClasses.h"

#include "document/CalendarLayout.h"
#include "document/LayoutIntervalPage.h"
#include "model/ModelClasses.h"
#include "model/EntityClassRegistration.h"

void registerDocumentClasses()
{
    static const bool registered = [] {
        registerModelClasses();
        registerEntityClass<CalendarLayout>(QStringLiteral("CalendarLayout"));
        registerEntityClass<LayoutIntervalPage>(QStringLiteral("LayoutIntervalPage"));
        return true;
    }();
    Q_UNUSED(registered);
}
