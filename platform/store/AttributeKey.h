#pragma once

#include "platform/store/PropertyKey.h"

// An attribute's key for the typed accessors that run over every object of a
// pass (the per-day lists, series generation).
class AttributeKey : public PropertyKey
{
public:
    explicit AttributeKey(QString name) : PropertyKey(std::move(name)) {}
};
