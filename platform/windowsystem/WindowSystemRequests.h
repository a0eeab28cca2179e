#pragma once

// Sends what the program has asked of the window system so far (a window's
// opacity, its input shape) now. The X connection otherwise sends it only when
// the program next draws or reads X events: a change made on a timer while
// nothing else goes on, as while a sheet waits for the user, would sit unsent.
// Nothing to do on other window systems.
void sendWindowSystemRequests();
