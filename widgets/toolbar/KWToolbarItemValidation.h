#pragma once

class KWToolbarItem;

// A toolbar's action target that also decides, item by item, whether the
// items it would receive are enabled.
class KWToolbarItemValidation
{
public:
    virtual ~KWToolbarItemValidation() = default;
    virtual bool validateToolbarItem(const KWToolbarItem &item) const = 0;
};
