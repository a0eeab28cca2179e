#pragma once

#include "platform/text/ParagraphStyle.h"

// The alignments a title is given, in the order the controls show them,
// with the key of each one's name in "OVStrings".
struct TitleAlignmentName
{
    TextAlignment alignment;
    const char *titleKey;
};

inline constexpr TitleAlignmentName TitleAlignmentNames[] = {
    {TextAlignment::Left, "InspectorAlignLeft"},
    {TextAlignment::Center, "InspectorAlignCenter"},
    {TextAlignment::Right, "InspectorAlignRight"},
    {TextAlignment::Justified, "InspectorAlignJustified"},
};
