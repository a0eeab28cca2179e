#include "elements/ElementClasses.h"

#include "elements/items/DisplayItem.h"
#include "elements/items/ItemConstants.h"
#include "model/EntityClassRegistration.h"
#include "model/ModelClasses.h"

void registerElementClasses()
{
    static const bool registered = [] {
        registerModelClasses();
        registerEntityClass<DisplayItem>(DisplayItemEntity);
        return true;
    }();
    Q_UNUSED(registered);
}
