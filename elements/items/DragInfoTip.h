#pragma once

#include <QString>

class LengthFormatter;

// The small text by the pointer with which the page view reads out a drag
// while it runs (the new size, the angle). The page view implements it.
class DragInfoTip
{
public:
    virtual ~DragInfoTip() = default;

    // How the lengths the tip shows are written.
    virtual const LengthFormatter &unitsFormatter() const = 0;
    // Shows `text`; a null string hides the tip.
    virtual void setInfoString(const QString &text) = 0;
};
