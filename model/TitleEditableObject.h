#pragma once

#include "platform/text/AttributedString.h"

// What the in-place title editor asks of the object whose title it edits:
// page elements, and events through the grids that show them.
class TitleEditableObject
{
public:
    virtual AttributedString titleAttributedString() const = 0;
    // One undo step, named by the object's own title action.
    virtual void setTitleAttributedString(const AttributedString &title) = 0;

protected:
    ~TitleEditableObject() = default;
};
