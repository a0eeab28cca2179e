#pragma once

#include <malloc.h>

#include <cstddef>

// The bytes the program's heap holds in use now; the difference across a
// step is what the step kept.
inline size_t heapInUse()
{
    return mallinfo2().uordblks;
}
