#pragma once

#include "platform/text/ParagraphStyle.h"

// The alignment buttons the title controls of the panes show, in order.
struct TitleAlignmentButton
{
    TextAlignment alignment;
    const char *titleKey;
};

inline constexpr TitleAlignmentButton TitleAlignmentButtons[] = {
    {TextAlignment::Left, "InspectorAlignLeft"},
    {TextAlignment::Center, "InspectorAlignCenter"},
    {TextAlignment::Right, "InspectorAlignRight"},
    {TextAlignment::Justified, "InspectorAlignJustified"},
};

// The button a title's alignment shows as: an unstyled title lies as the
// writing direction lays it.
TextAlignment shownAlignment(TextAlignment alignment);
