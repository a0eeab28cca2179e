#pragma once

// What an attribute of an entity takes part in besides being read and written
// by its getter and setter; combined with |.
enum class AttributeUse : unsigned {
    Plain = 0,
    // In the dictionary form: copy and paste, templates, a detached copy.
    Copied = 1u << 0,
    // In the appearance dictionary that default looks are made of.
    Appearance = 1u << 1,
    // In the values observed and set as one whole (a rule's value dictionary).
    Observable = 1u << 2,
    // Validation turns a missing value into the model's default.
    DefaultWhenNull = 1u << 3,
};

constexpr AttributeUse operator|(AttributeUse a, AttributeUse b)
{
    return AttributeUse(unsigned(a) | unsigned(b));
}

constexpr bool includes(AttributeUse set, AttributeUse use)
{
    return (unsigned(set) & unsigned(use)) == unsigned(use);
}
