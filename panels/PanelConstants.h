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

// "Inspector %i": the names panels are given, counting from 1.
QString panelNameWithNumber(int number);
