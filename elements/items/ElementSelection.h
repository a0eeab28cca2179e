#pragma once

// Whether the page view shows an element as selected while it draws or hit
// tests it: a selected element's handles count as part of it.
enum class ElementSelection : bool {
    Unselected = false,
    Selected = true,
};
