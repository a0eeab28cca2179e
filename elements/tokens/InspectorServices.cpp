#include "elements/tokens/InspectorServices.h"

namespace {

InspectorServices *&installed()
{
    static InspectorServices *services = nullptr;
    return services;
}

} // namespace

InspectorServices *InspectorServices::current()
{
    return installed();
}

InspectorServices *InspectorServices::setCurrent(InspectorServices *services)
{
    InspectorServices *previous = installed();
    installed() = services;
    return previous;
}
