#pragma once

class QFontDialog;

// The program's one font dialog, not modal, made on first use; the controls
// that choose fonts share it as they share the colour dialog.
QFontDialog *sharedFontDialog();
