#include "elements/tokens/PanelServices.h"

namespace {

PanelServices *&installed()
{
    static PanelServices *services = nullptr;
    return services;
}

} // namespace

PanelServices *PanelServices::current()
{
    return installed();
}

PanelServices *PanelServices::setCurrent(PanelServices *services)
{
    PanelServices *previous = installed();
    installed() = services;
    return previous;
}
