#pragma once

#include "elements/tokens/PanelServices.h"

// Makes services current for the lifetime of this object, then restores the
// ones that were current before.
class ScopedPanelServices
{
public:
    explicit ScopedPanelServices(PanelServices &services)
        : m_previous(PanelServices::setCurrent(&services))
    {
    }
    ~ScopedPanelServices() { PanelServices::setCurrent(m_previous); }
    ScopedPanelServices(const ScopedPanelServices &) = delete;
    ScopedPanelServices &operator=(const ScopedPanelServices &) = delete;

private:
    PanelServices *m_previous;
};
