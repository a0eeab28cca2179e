#pragma once

class QWindow;

// Makes `parent` the window that `window` belongs to and stands above (its
// transient parent), at once also for a window already shown. A window
// manager keeps such a window above its parent, raises it with it and keeps
// it below other programs' windows, as a floating panel should stand. The X
// connection writes the relation (WM_TRANSIENT_FOR) only when it shows the
// window, so for a window on the screen it is written here; a null parent
// leaves what the screen has until the window is shown again.
void setTransientParentNow(QWindow &window, QWindow *parent);
