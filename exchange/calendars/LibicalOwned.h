#pragma once

#include <libical/ical.h>

#include <memory>

// libical's objects held by their owner, each given back by libical's own
// function for its kind.
template<auto Free>
struct LibicalFree
{
    template<class Object>
    void operator()(Object *object) const
    {
        Free(object);
    }
};

using OwnedComponent = std::unique_ptr<icalcomponent, LibicalFree<icalcomponent_free>>;
using OwnedProperty = std::unique_ptr<icalproperty, LibicalFree<icalproperty_free>>;
using OwnedParameter = std::unique_ptr<icalparameter, LibicalFree<icalparameter_free>>;
using OwnedParser = std::unique_ptr<icalparser, LibicalFree<icalparser_free>>;
// A buffer libical made, such as a line it read.
using OwnedBuffer = std::unique_ptr<char, LibicalFree<icalmemory_free_buffer>>;
