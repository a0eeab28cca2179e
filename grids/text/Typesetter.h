#pragma once

#include "grids/text/LineFragment.h"

#include <functional>
#include <optional>

class TextContainer;

// Finds each line's fragment in a container. This plain one takes what the
// container answers for the proposed rectangle.
class Typesetter
{
public:
    // The width of the first word of the line about to be laid: the
    // characters from the line's start up to white space or the end of the
    // text. Nothing when the line starts with white space or the text is used
    // up. Asked only when a fragment is in question.
    using FirstWordWidth = std::function<std::optional<qreal>()>;

    virtual ~Typesetter() = default;

    virtual LineFragment getLineFragmentRect(const TextContainer &container, const QRectF &proposed,
                                             const FirstWordWidth &firstWordWidth) const;
};
