#pragma once

#include <QString>

// The saved state of every panel ever opened, by name, and the name of the
// one closed last (user settings; the other panel settings are the model's).
inline const QString InspectorStatesKey = QStringLiteral("inspectorStates");
inline const QString LastInspectorKey = QStringLiteral("lastInspector");

// The keys of one panel's saved state.
inline const QString PanelStateNameKey = QStringLiteral("name");
inline const QString PanelStatePaneKey = QStringLiteral("pane");
inline const QString PanelStateTabKey = QStringLiteral("tab");
inline const QString PanelStateEditedGridElementKey = QStringLiteral("editedGridElement");
inline const QString PanelStateWindowLocationKey = QStringLiteral("windowLocation");

// Posted by a panel whose edited grid part changed, with the part under
// PanelStateEditedGridElementKey, so every other panel edits the same part.
inline const QString EditedGridElementChangedNotification = QStringLiteral("EditedGridElementChangedNotification");

// Posted by the picture browser for a picture double-clicked in it, with its
// file's path under the key: the picture well that has the focus takes it.
inline const QString OVImageViewMediaBrowserImagePathDoubleClickedNotification =
    QStringLiteral("OVImageViewMediaBrowserImagePathDoubleClickedNotification");
inline const QString OVImageViewMediaBrowserImagePath = QStringLiteral("OVImageViewMediaBrowserImagePath");

// "Inspector %i": the names panels are given, counting from 1.
QString panelNameWithNumber(int number);
