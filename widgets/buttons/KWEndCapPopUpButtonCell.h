#pragma once

#include "widgets/buttons/KWEndCapButtonCell.h"

class KWEndCapPopUpButton;

// The pop-up form: the icon is always the control's image, and the title,
// set at the left whatever the alignment, is the chosen item's. It draws no
// arrow of its own: the right cap's picture carries it.
class KWEndCapPopUpButtonCell : public KWEndCapButtonCell
{
public:
    EndCapFace faceFor(const KWEndCapPopUpButton &button) const;
};
