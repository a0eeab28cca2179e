#pragma once

#include "grids/text/Typesetter.h"

// A typesetter that starts no line in a fragment too narrow for its first
// word (narrower than the word and 2 points), where the line would break the
// word apart: the line goes to the room right of what ends the fragment, or
// when there is none, one line's height further down. A fragment as wide as
// the container is always taken, so a word wider than the whole container is
// broken rather than never laid; the shaped container hands out whole
// columns, so that is any fragment less than a column narrower than it.
class OVTypesetter : public Typesetter
{
public:
    LineFragment getLineFragmentRect(const TextContainer &container, const QRectF &proposed,
                                     const FirstWordWidth &firstWordWidth) const override;
};
