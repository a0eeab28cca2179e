#pragma once

#include "widgets/splitview/YMSplitView.h"

#include <QString>
#include <QVariantList>

// The saved state of a split view: the panes' sizes, collapsed and hidden
// states as one line of text, kept in the user settings under the view's
// autosave name and orientation ("YMSplitView <name> H" or "... V"), or as an
// array with the nested views' states for callers that keep it themselves.
//
// The line is the number of panes (hidden ones too), then for each pane a
// blank and its size: the dimension plus its rounding fraction, or minus the
// size it opens at when collapsed, followed by "H" when hidden:
// "3 120.25 -80 200H". A part of 0 or less is a collapsed pane.
//
// - A line that does not match the panes (another count, too few or too many
//   parts, a part that is not a finite number of sane size) is refused whole:
//   nothing changes and the layout the view has stays.
// - Nothing is saved before the first restore, during a drag or an
//   animation, or without a name. Nested views are named after their outer
//   view with their index appended in brackets ("Main[2]").
// - A restore reaches the nested views whether or not the outer line was
//   there, so that each of them saves from then on.
class SplitViewState
{
public:
    explicit SplitViewState(YMSplitView &view);

    static QString defaultsKeyForName(const QString &name, bool isHorizontal);
    static void removeStateUsingName(const QString &name);
    static QString stringWithSavedState(const YMSplitView &view);
    static QVariantList arrayWithStates(const YMSplitView &view);

    void setAutosaveName(const QString &name, SplitRecursion recursion);
    bool save(SplitRecursion recursion);
    bool restore(SplitRecursion recursion);
    bool setStateFromString(const QString &state);
    bool setStatesFromArray(const QVariantList &states);

private:
    QList<YMSplitView *> nestedViews() const;

    YMSplitView &m_view;
};
