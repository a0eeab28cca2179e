#include "document/DocumentClasses.h"

#include "document/CalendarLayout.h"
#include "document/DocumentConstants.h"
#include "document/LayoutIntervalPage.h"
#include "grids/GridClasses.h"
#include "model/EntityClassRegistration.h"

void registerDocumentClasses()
{
    static const bool registered = [] {
        registerGridClasses();
        registerEntityClass<CalendarLayout>(QStringLiteral("CalendarLayout"));
        registerEntityClass<LayoutIntervalPage>(LayoutIntervalPageEntity);
        return true;
    }();
    Q_UNUSED(registered);
}
