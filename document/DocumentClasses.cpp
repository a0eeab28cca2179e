#include "document/DocumentClasses.h"

#include "document/CalendarLayout.h"
#include "document/LayoutIntervalPage.h"
#include "elements/ElementClasses.h"
#include "model/EntityClassRegistration.h"

void registerDocumentClasses()
{
    static const bool registered = [] {
        registerElementClasses();
        registerEntityClass<CalendarLayout>(QStringLiteral("CalendarLayout"));
        registerEntityClass<LayoutIntervalPage>(QStringLiteral("LayoutIntervalPage"));
        return true;
    }();
    Q_UNUSED(registered);
}
