#pragma once

#include <atomic>
#include <cstdint>

class ManagedObject;

// The to-one slots of the objects one context (or one store reading) makes,
// handed out in turn from blocks of a couple of thousand rather than one
// allocation each: a document brings hundreds of thousands of objects with
// a few to-one relationships each. A block is freed once the last object
// given slots from it has gone and its source has moved on to another block
// or gone itself: objects outliving their context (in undo actions) keep
// their slots.
class ToOneSlotBlocks
{
public:
    ToOneSlotBlocks() = default;
    ~ToOneSlotBlocks();
    ToOneSlotBlocks(const ToOneSlotBlocks &) = delete;
    ToOneSlotBlocks &operator=(const ToOneSlotBlocks &) = delete;

    // `count` (one or more) null slots, kept until handed to giveBack().
    ManagedObject **take(int count);
    // Lets go of slots take() gave, of any source.
    static void giveBack(ManagedObject **slots);

private:
    struct Block;
    Block *m_block = nullptr;
};
