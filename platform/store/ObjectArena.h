#pragma once

#include <cstddef>

// The small pieces of the objects one context (or one store reading) makes,
// their to-one slots and the values a file gives them, handed out in turn
// from blocks of 64 KB rather than one allocation each: a document brings
// hundreds of thousands of objects with a few of each. A block is freed
// once every piece taken from it has been given back and the arena has
// moved on to another block or gone itself: objects outliving their context
// (in undo actions) keep their pieces.
class ObjectArena
{
public:
    // Pieces are aligned for pointers and values.
    static constexpr std::size_t Alignment = alignof(void *);
    // Larger pieces are not taken.
    static constexpr std::size_t MostBytes = 4096;

    ObjectArena() = default;
    ~ObjectArena();
    ObjectArena(const ObjectArena &) = delete;
    ObjectArena &operator=(const ObjectArena &) = delete;

    // Room for `bytes` (1 to MostBytes), kept until handed to giveBack().
    void *take(std::size_t bytes);
    // Lets go of a piece take() gave, of any arena, from any thread.
    static void giveBack(void *piece);

private:
    struct Block;
    Block *m_block = nullptr;
};
