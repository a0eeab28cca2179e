#pragma once

#include <QString>

// The names and keys of the in-house widgets, each holding its own text.

// Split views.
// The split view's class name; also the start of the user-settings key of
// a saved state: this text, the autosave name and "H" or "V" for the view's
// orientation, separated by blanks.
inline const QString YMSplitViewClassName = QStringLiteral("YMSplitView");
inline const QString YMSplitViewHorizontalMark = QStringLiteral("H");
inline const QString YMSplitViewVerticalMark = QStringLiteral("V");
// The archived form of panes and split views.
inline const QString YMSplitClassKey = QStringLiteral("class");
inline const QString YMSplitFrameKey = QStringLiteral("frame");
inline const QString YMSplitHiddenKey = QStringLiteral("hidden");
inline const QString YMSplitSubviewsKey = QStringLiteral("subviews");
inline const QString YMSplitIdentifierKey = QStringLiteral("identifier");
inline const QString YMSplitTagKey = QStringLiteral("tag");
inline const QString YMSplitMinDimensionKey = QStringLiteral("minDimension");
inline const QString YMSplitMaxDimensionKey = QStringLiteral("maxDimension");
inline const QString YMSplitFractionKey = QStringLiteral("fraction");
inline const QString YMSplitCanCollapseKey = QStringLiteral("canCollapse");
inline const QString YMSplitAutosaveNameKey = QStringLiteral("autosaveName");
inline const QString YMSplitDividerKey = QStringLiteral("divider");
inline const QString YMSplitBackgroundKey = QStringLiteral("background");
inline const QString YMSplitDividerThicknessKey = QStringLiteral("dividerThickness");
inline const QString YMSplitIsHorizontalKey = QStringLiteral("isHorizontal");
inline const QString YMSplitIsCoupledKey = QStringLiteral("isCoupled");
inline const QString YMSplitSubviewClassName = QStringLiteral("YMSplitSubview");
inline const QString OVSplitViewClassName = QStringLiteral("OVSplitView");
