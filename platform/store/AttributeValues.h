#pragma once

#include <QVariant>

// The attribute values one object holds: only those that differ from what
// the object reads without them (the model's defaults, which it keeps for
// most of its entity's dozens of attributes, or a borrowed value). They
// share one small block, grown a few values at a time: objects are made by
// the hundred thousand (a series' occurrences) and each sets a handful.
class AttributeValues
{
public:
    AttributeValues() = default;
    ~AttributeValues();
    AttributeValues(const AttributeValues &) = delete;
    AttributeValues &operator=(const AttributeValues &) = delete;

    // The value held for `slot`; null while the slot holds none of its own.
    // Valid until the next assign().
    const QVariant *find(int slot) const;
    // Holds `value` for `slot`, or lets a held value go when `value` is what
    // the slot reads as without one: the model's default (what the store
    // file leaves out) or a borrowed value.
    void assign(int slot, QVariant value, const QVariant &unheldValue);
    int size() const;
    // Room for `count` values in all, for an object about to be given a
    // known few one by one.
    void reserve(int count);

private:
    struct Block;
    int indexOf(int slot) const;
    void append(int slot, QVariant &&value);
    // Takes `target` as the block, the values moved into it; answers the old
    // block, empty now, for the caller to free.
    Block *moveTo(Block *target);
    void removeAt(int index);

    Block *m_block = nullptr;
};
