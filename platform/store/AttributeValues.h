#pragma once

#include <QVariant>

class ObjectArena;

// The attribute values one object holds: only those that differ from what
// the object reads without them (the model's defaults, which it keeps for
// most of its entity's dozens of attributes, or a borrowed value). They
// share one small block, grown a few values at a time: objects are made by
// the hundred thousand (a series' occurrences) and each sets a handful.
// Objects holding the very same values (the looks of a calendar's events,
// copies of one look) may share one block, copied when one of them is
// given a value of its own.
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
    // The slot and the value of the held value at `index` (below size()).
    int slotAt(int index) const;
    const QVariant &valueAt(int index) const;
    // Room for `count` values in all, for an object about to be given a
    // known few one by one.
    void reserve(int count);
    // Whether the two hold values of the same types, equal, for the same
    // slots, in the same order.
    bool operator==(const AttributeValues &other) const;
    // Holds the block of values `other` holds, shared until either is
    // given a value.
    void share(const AttributeValues &other);

    // For a reader giving one new object after another its values: an
    // object's values are given into a block lent by `spare` and kept from
    // object to object, and once they are all given they move into a block
    // of `arena` just their size, or share another object's block, its lent
    // block going back to `spare` emptied. An object then costs the
    // allocator nothing. startIn() is for an object that holds nothing yet.
    void startIn(AttributeValues &spare);
    void settleIn(ObjectArena &arena, AttributeValues &spare);
    void shareSettled(const AttributeValues &other, AttributeValues &spare);

private:
    struct Block;
    // Frees a block whose values are gone (destroyed or moved out), if any.
    static void freeEmptied(Block *block);
    // Empties the block it holds into `spare`, when it is its own; lets go
    // of it otherwise.
    void releaseInto(AttributeValues &spare);
    // `emptied` (off the heap) becomes `spare`'s block, or is freed.
    static void keepAsSpare(Block *emptied, AttributeValues &spare);
    int indexOf(int slot) const;
    // The block to itself, copied first if it is shared.
    void detach();
    void release();
    void append(int slot, QVariant &&value);
    // Takes `target` as the block, the values moved into it; answers the old
    // block, empty now, for the caller to free.
    Block *moveTo(Block *target);
    void removeAt(int index);

    Block *m_block = nullptr;
};
