#pragma once

#include "platform/text/TextRange.h"

#include <functional>
#include <optional>

// What the editing rules need to know of the text being edited: its length,
// where tokens (their attachment characters) and markers are.
struct TokenPositions
{
    int length = 0;
    std::function<bool(int index)> hasTokenAt;
    std::function<bool(int index)> hasMarkerAt;

};

// How a token text view keeps each token and its marker together while the
// caret moves, the selection changes and the delete keys remove text.
//
// A selection or caret proposed by the editor goes through
// selectionForProposal():
// - a range starting on a token (just after its marker) takes the marker in;
//   a caret there jumps over the pair in the direction it came from: right
//   from before the marker lands after the token, left from after the token
//   lands before the marker;
// - a range ending on a token (between marker and token) takes the token in.
// Beyond that, two cases are settled so the pair can never be split or the
// selection stuck:
// - a range shrinking over a pair by one step (shift-arrow back) leaves the
//   whole pair, instead of being grown back over it at once;
// - any other caret landing between marker and token (a click on the
//   lozenge's left edge, an up or down arrow) goes before the marker, since
//   typing there would separate them.
//
// Delete with the caret after a token removes the token and its marker;
// forward delete with the caret on a marker removes the marker and its token.
class TokenSelectionRules
{
public:
    static TextRange selectionForProposal(const TokenPositions &text, TextRange old, TextRange proposed);
    // The range a delete key removes, or nothing when the key is the editor's.
    static std::optional<TextRange> rangeForDeleteBackward(const TokenPositions &text, int caret);
    static std::optional<TextRange> rangeForDeleteForward(const TokenPositions &text, int caret);
};
