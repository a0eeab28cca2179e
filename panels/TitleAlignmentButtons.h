#pragma once

#include "model/TitleAlignmentNames.h"

// The alignment buttons the title controls of the panes show, in order.
using TitleAlignmentButton = TitleAlignmentName;
inline constexpr const auto &TitleAlignmentButtons = TitleAlignmentNames;

// The button a title's alignment shows as: an unstyled title lies as the
// writing direction lays it.
TextAlignment shownAlignment(TextAlignment alignment);
