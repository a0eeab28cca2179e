#include "platform/store/ObjectArena.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <vector>

// Pieces of every size the arena takes, over many of its blocks, keep what
// is written into them while others are given back in any order, also
// after the arena itself is gone.
TEST(ObjectArenaTest, PiecesKeepTheirBytesWhateverIsGivenBackAndOutliveTheArena)
{
    struct Piece
    {
        unsigned char *bytes;
        std::size_t size;
    };
    std::vector<Piece> pieces;
    {
        ObjectArena arena;
        for (std::size_t index = 0; index < 2000; ++index) {
            const std::size_t size = 1 + index * 37 % ObjectArena::MostBytes;
            auto *bytes = static_cast<unsigned char *>(arena.take(size));
            ASSERT_EQ(reinterpret_cast<std::uintptr_t>(bytes) % ObjectArena::Alignment, 0U);
            std::memset(bytes, int(index % 251), size);
            pieces.push_back({bytes, size});
        }
    }
    for (std::size_t index = 0; index < pieces.size(); index += 3)
        ObjectArena::giveBack(pieces[index].bytes);
    for (std::size_t index = pieces.size(); index-- > 0;) {
        if (index % 3 == 0)
            continue;
        const Piece &piece = pieces[index];
        for (std::size_t at = 0; at < piece.size; ++at)
            ASSERT_EQ(piece.bytes[at], index % 251) << index;
        ObjectArena::giveBack(piece.bytes);
    }
}
