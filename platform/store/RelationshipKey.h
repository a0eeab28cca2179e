#pragma once

#include "platform/store/PropertyKey.h"

// A relationship's key for the look-ups made on every change of an object
// (a look asking for its owner, an event for its rule and look).
class RelationshipKey : public PropertyKey
{
public:
    explicit RelationshipKey(QString name) : PropertyKey(std::move(name)) {}
};
