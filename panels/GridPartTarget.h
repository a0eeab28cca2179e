#pragma once

#include "platform/bindings/BindingObservation.h"
#include "platform/bindings/BoundValueObservers.h"
#include "platform/bindings/SelectionController.h"
#include "platform/notify/NotificationObserver.h"

#include <QList>
#include <QSet>
#include <QString>

#include <functional>
#include <memory>

class ActiveDocumentWatch;
class DisplayStyle;
class Grid;
class PanelActiveDocumentController;

// What the grid and day panes of one panel edit: the display styles of the
// part of the selected grids chosen in the part pop-up (EditedGridPart's
// codes): the selected days, the masters of the whole calendar, or the cells
// of the current page. The styles are the content of targetStyles(), which
// the day pane's controls bind to, so one change reaches them all as one
// undo step (a temporary style's change is written into real styles by the
// grids inside that step).
//
// Selecting days switches to the selected days (-1) and clearing them back to
// the part chosen before. The part itself is the panel's (`part`, `setPart`).
class GridPartTarget
{
public:
    GridPartTarget(PanelActiveDocumentController &activeDocument, std::function<int()> part,
                   std::function<void(int)> setPart);
    ~GridPartTarget();

    int part() const { return m_part(); }
    // The part chosen in the pop-up; any part but the selected days drops
    // the grids' day selection.
    void choosePart(int code);
    // The days selected in the grids changed.
    void selectedDaysChanged();
    // The styles of the part are gathered again.
    void adjustTargetStyles();

    QList<Grid *> grids() const;
    SelectionController &targetStyles() { return m_targetStyles; }
    QList<DisplayStyle *> targets() const;
    // The styles of `code` over `grids`: the masters of its kinds, the current
    // page's styles of its kinds, or `selected` for the selected days; none
    // for another code.
    static QList<DisplayStyle *> stylesOfPart(const QList<Grid *> &grids, int code, const QSet<DisplayStyle *> &selected);

    // The lock applies to the selected days' own styles only.
    bool isLockEnabled() const;
    bool canApplyFromCalendar() const;
    bool hasSelectedDays() const { return !m_selectedStyles.isEmpty(); }
    // The pop-up's title for `code`: with the grids' interval name where they
    // agree on one, else the generic text.
    QString partTitle(int code) const;

    // Each asks first, through the prompter.
    void applyToEntireCalendar();
    void applyFromCalendar();

    // Told after the part or the target changed.
    [[nodiscard]] BindingObservation observe(std::function<void()> changed) { return m_observers.add(std::move(changed)); }

private:
    // The layout whose notifications concern the panel; null without a document.
    const void *currentLayout() const;
    bool userAgrees(const char *titleKey, const char *messageKey) const;
    QSet<DisplayStyle *> selectedStylesOfGrids() const;

    PanelActiveDocumentController &m_activeDocument;
    std::function<int()> m_part;
    std::function<void(int)> m_setPart;
    int m_priorPart;
    QSet<DisplayStyle *> m_selectedStyles;
    SelectionController m_targetStyles{QStringLiteral("GridPartTargetStyles")};
    NotificationObserver m_pageWatch;
    NotificationObserver m_selectedDaysWatch;
    BoundValueObservers m_observers{BoundValueObservers::AtOnce};
    // Last: its first report reads the rest.
    std::unique_ptr<ActiveDocumentWatch> m_documentWatch;
};
