#pragma once

#include "elements/tokens/InspectorServices.h"

// Makes services current for the lifetime of this object, then restores the
// ones that were current before.
class ScopedInspectorServices
{
public:
    explicit ScopedInspectorServices(InspectorServices &services)
        : m_previous(InspectorServices::setCurrent(&services))
    {
    }
    ~ScopedInspectorServices() { InspectorServices::setCurrent(m_previous); }
    ScopedInspectorServices(const ScopedInspectorServices &) = delete;
    ScopedInspectorServices &operator=(const ScopedInspectorServices &) = delete;

private:
    InspectorServices *m_previous;
};
