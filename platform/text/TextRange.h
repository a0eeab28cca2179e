#pragma once

// A run of UTF-16 positions in a text: `location` is the first index,
// `length` the count. Ranges handed to the text classes are clipped to the
// text; they never have to be checked by the caller first.
struct TextRange
{
    int location = 0;
    int length = 0;

    int end() const { return location + length; }
    bool contains(int index) const { return index >= location && index < end(); }

    bool operator==(const TextRange &) const = default;
};
