#pragma once

#include <QList>
#include <QRectF>
#include <QSizeF>

class QWidget;

// Where a panel opening for a document window goes: beside the window, so
// that it covers none of the page the user is editing. The right side first,
// where the inspector panels stand, then the left, each when the whole panel
// fits on the screen there; where neither side has the room, against the
// screen's edge on the roomier side, covering as little of the window as the
// screen lets it. Its top is level with the window's, or just below the
// program's other panels standing there when the panel fits below them, so
// that it covers none of them either; it is moved only to stay on the
// screen. Frames include the window manager's borders, in Qt's global
// coordinates (y growing down).
inline constexpr qreal PanelGapBesideWindow = 8.0;

QRectF panelFrameBesideWindow(const QSizeF &panelFrame, const QRectF &windowFrame, const QRectF &screenArea,
                              const QList<QRectF> &otherPanels = {});

// The panel, not yet shown, moved beside the window on the window's screen,
// clear of the other panels; nothing for a window that is not on the screen.
void placePanelBesideWindow(QWidget &panel, const QWidget &window, const QList<const QWidget *> &otherPanels);
