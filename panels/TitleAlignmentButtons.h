#pragma once

#include "platform/text/ParagraphStyle.h"

#include <QGuiApplication>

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
inline TextAlignment shownAlignment(TextAlignment alignment)
{
    if (alignment != TextAlignment::Natural)
        return alignment;
    return QGuiApplication::layoutDirection() == Qt::RightToLeft ? TextAlignment::Right : TextAlignment::Left;
}
