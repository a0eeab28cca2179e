#pragma once

class QFontDialog;

// The program's one font dialog, not modal, made on first use; the controls
// that choose fonts share it as they share the colour dialog, and it stands
// with the colour and font panels (FontAndColorPanels).
QFontDialog *sharedFontDialog();
