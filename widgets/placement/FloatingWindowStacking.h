#pragma once

class QWidget;

// A floating window of the program (a panel, the picture browser) stands on
// the document window the user works in: the window manager keeps it above
// that window, raises it with it and keeps it below other programs' windows.
// When the document window changes while the floating window shows, the
// floating window comes up in front of the new one at once. A null window
// leaves it where it stands.
void standOnWindow(QWidget &floating, QWidget *window);
