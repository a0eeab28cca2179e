#pragma once

#include "platform/store/ManagedObject.h"

// The root of a document's graph (entity "Calendar"); one per store.
class Calendar : public ManagedObject
{
};
