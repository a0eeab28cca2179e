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

// A rule libical read from its text. The reading allocates the name of the
// rule's calendar system (RSCALE), which is the reader's to give back: a
// value made from the rule takes a copy of its own.
class OwnedRecurrence
{
public:
    explicit OwnedRecurrence(const char *text)
        : m_rule(icalrecurrencetype_from_string(text))
    {
    }
    ~OwnedRecurrence() { icalmemory_free_buffer(m_rule.rscale); }
    OwnedRecurrence(const OwnedRecurrence &) = delete;
    OwnedRecurrence &operator=(const OwnedRecurrence &) = delete;

    const icalrecurrencetype &rule() const { return m_rule; }

private:
    icalrecurrencetype m_rule;
};
