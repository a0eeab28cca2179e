/*
 * Collects a pop-up button's current look into a face for drawing, with the state settled first
 * because the text colour depends on it.
 */
#include "widgets/buttons/KWEndCapPopUpButtonCell.h"

#include "widgets/buttons/KWEndCapPopUpButton.h"

EndCapFace KWEndCapPopUpButtonCell::faceFor(const KWEndCapPopUpButton &button) const
{
    EndCapFace face;
    face.state = stateOf(button.isPoppedUp(), button.isEnabled());
    face.icon = button.image();
    // With nothing chosen currentIndex() is -1 and no title is set.
    if (button.count() > 0 && button.currentIndex() >= 0)
        face.title = button.currentText();
    face.alignment = Qt::AlignLeft;
    face.font = button.font();
    face.textColor = textColorOf(button, face.state);
    return face;
}
