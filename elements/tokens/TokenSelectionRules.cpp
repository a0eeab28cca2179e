#include "elements/tokens/TokenSelectionRules.h"

TextRange TokenSelectionRules::selectionForProposal(const TokenPositions &text, TextRange old, TextRange proposed)
{
    if (text.length == 0 || proposed.location < 0)
        return proposed;
    const int location = proposed.location;
    if (text.hasTokenAt(location)) {
        if (proposed.length > 0) {
            if (location == 0)
                return proposed;
            const bool startMovedOntoPair = old.location == location - 1 && old.end() == proposed.end();
            if (startMovedOntoPair)
                return {location + 1, proposed.length - 1};
            return {location - 1, proposed.length + 1};
        }
        if (old.location == location - 1)
            return {location + 1, 0};
        if (old.location == location + 1)
            return {location - 1, 0};
        if (location > 0 && text.hasMarkerAt(location - 1))
            return {location - 1, 0};
        return proposed;
    }
    if (proposed.length > 0 && text.hasTokenAt(proposed.end())) {
        const bool endMovedOntoPair = old.location == location && old.end() == proposed.end() + 1;
        return {location, proposed.length + (endMovedOntoPair ? -1 : 1)};
    }
    return proposed;
}

std::optional<TextRange> TokenSelectionRules::rangeForDeleteBackward(const TokenPositions &text, int caret)
{
    if (caret <= 0 || caret > text.length || !text.hasTokenAt(caret - 1))
        return std::nullopt;
    if (caret >= 2 && text.hasMarkerAt(caret - 2))
        return TextRange{caret - 2, 2};
    return TextRange{caret - 1, 1};
}

std::optional<TextRange> TokenSelectionRules::rangeForDeleteForward(const TokenPositions &text, int caret)
{
    if (caret < 0 || caret >= text.length || !text.hasMarkerAt(caret) || !text.hasTokenAt(caret + 1))
        return std::nullopt;
    return TextRange{caret, 2};
}
