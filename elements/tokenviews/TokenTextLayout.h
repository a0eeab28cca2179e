#pragma once

#include "platform/text/AttributedString.h"

class QTextLayout;

// The one place where token text meets a QTextLayout, for text laid out line
// by line (titles flowing around obstacles). It is drawn as the token text
// views' documents draw it: every character keeps its index, a token's
// marker and a token left unresolved take no room and draw nothing, and a
// paragraph break breaks the line.
class TokenTextLayout
{
public:
    // Replaces the layout's text and its formats, one per run.
    static void setText(QTextLayout &layout, const AttributedString &text);
};
