/*
 * Fills a command table in which a command's name leads to its action and, for many of them, to a
 * check that says whether it is possible now. Everything is registered once, in the constructor,
 * but the lambdas ask the window, the document and the undo manager anew on each call, so a change
 * of layout or calendar needs no new registration. Commands whose title or mark varies go through
 * addValidated() and return a whole CommandState; the others return at most a yes or no. The
 * window, its document and the undo manager have to outlive the table.
 */
#include "editing/window/DocumentWindowCommands.h"

#include "document/CalendarDocument.h"
#include "document/CalendarLayout.h"
#include "document/CalendarLayoutArrayController.h"
#include "editing/CalendarView.h"
#include "editing/OVScrollView.h"
#include "editing/mouse/PageMouse.h"
#include "editing/window/CalendarWindow.h"
#include "editing/window/ExportAsPanel.h"
#include "model/Calendar.h"
#include "platform/strings/LocalizedString.h"
#include "platform/strings/StringFormat.h"
#include "platform/values/Clock.h"
#include "widgets/fontcolor/FontAndColorPanels.h"

namespace {

// A step to the page before or after, named by the layout's pages ("Next
// Week"), possible unless the layout is at that end.
CommandState pageStepState(const CalendarLayout *layout, int direction)
{
    // The position in each list is the layout's interval number: 0 for month, 1 for week, 2 for
    // day. Both lists have to keep the same order.
    static const QStringList previous{QStringLiteral("PreviousMonthInterval"), QStringLiteral("PreviousWeekInterval"),
                                      QStringLiteral("PreviousDayInterval")};
    static const QStringList next{QStringLiteral("NextMonthInterval"), QStringLiteral("NextWeekInterval"),
                                  QStringLiteral("NextDayInterval")};
    const QStringList &keys = direction < 0 ? previous : next;
    // Without a layout the interval falls back to 0, so the command still has a title, the month
    // one, while it is disabled.
    const int interval = layout ? layout->layoutInterval() : 0;
    const bool possible = layout && (direction < 0 ? layout->canGoToPreviousPage() : layout->canGoToNextPage());
    // A number outside the list takes the first key. Direction 1 with interval 1 gives
    // "NextWeekInterval"; with interval 3 it gives "NextMonthInterval".
    return {possible, ovString(keys.value(interval, keys.first())), {}};
}

// "Undo Typing" when the step has a name, else plain "Undo".
CommandState undoState(bool possible, const QString &plainKey, const QString &namedKey, const QString &name)
{
    // The name is put into the named string, so a step called "Typing" uses `namedKey` and a step
    // with no name uses `plainKey`. The title is worked out even when the command is disabled.
    return {possible, name.isEmpty() ? ovString(plainKey) : stringWithFormat(ovString(namedKey), {name}), {}};
}

// Both end days count and the time of day is ignored: in a calendar from 1 to 31 March, the
// evening of the 31st is still inside. Without a calendar the answer is false.
bool todayInCalendar(CalendarDocument &document)
{
    const Calendar *calendar = document.calendar();
    const CalendarDate today = Clock::today();
    return calendar && today.compareIgnoringTime(calendar->startDate()) >= 0
        && today.compareIgnoringTime(calendar->endDate()) <= 0;
}

} // namespace

DocumentWindowCommands::DocumentWindowCommands(CalendarWindow &window)
{
    CalendarDocument &document = window.document();
    // The pointer is dereferenced at once and the reference kept in the undo and redo entries, so
    // the document must already have its undo manager here and must keep the same one.
    UndoManager &undo = *document.undoManager();
    // These helpers are locals of the constructor, so the entries below capture them by copy; a
    // reference to them would dangle once it returns. What they hold is a reference to the
    // document itself, which stays valid.
    const auto layout = [&document] { return document.currentLayout(); };
    const auto layoutCount = [&document] {
        const Calendar *calendar = document.calendar();
        return calendar ? calendar->layouts().size() : 0;
    };

    // File
    m_table.add(QStringLiteral("performClose:"), [&window] { window.close(); });
    // Also with nothing edited: the window's place and the list, which mark
    // nothing edited, are saved with the document's settings.
    m_table.add(QStringLiteral("saveDocument:"), [&window] { window.saveDocument(); });
    m_table.add(QStringLiteral("saveDocumentAs:"), [&window] { window.saveDocumentAs(); });
    // Reverting needs changes to throw away and a saved package to go back to, so an edited
    // document that has no path yet can't be reverted.
    m_table.add(QStringLiteral("revertDocumentToSaved:"), [&window] { window.revertDocumentToSaved(); },
                [&document] { return document.isDocumentEdited() && !document.packagePath().isEmpty(); });
    m_table.add(QStringLiteral("exportDocumentAs:"), [&window] { ExportAsPanel::exportDocumentAs(window.document(), &window); },
                [layout] { return layout() != nullptr; });
    m_table.add(QStringLiteral("runPageLayout:"), [&window] { window.runPageLayout(); });
    m_table.add(QStringLiteral("printDocument:"), [&window] { window.printDocument(); });

    // Edit
    // A gesture on the page is one step whatever key comes during it: undo
    // waits for the mouse to come up.
    const auto gestureRunning = [&window] {
        // A window without a scroll view has no page to track the mouse on, so undo then depends
        // on the undo manager alone.
        const OVScrollView *scroll = window.scrollView();
        return scroll && scroll->calendarView().mouse().isTracking();
    };
    m_table.addValidated(QStringLiteral("undo:"), [&undo] { undo.undo(); }, [&undo, gestureRunning] {
        // While the mouse is tracking, the title still names the step and only the enabled state
        // drops. The check is made when the command is validated; the action itself doesn't look
        // again.
        return undoState(undo.canUndo() && !gestureRunning(), QStringLiteral("Undo"), QStringLiteral("UndoWithName"),
                         undo.undoActionName());
    });
    // Redo waits for the gesture too, for the same reason as undo.
    m_table.addValidated(QStringLiteral("redo:"), [&undo] { undo.redo(); }, [&undo, gestureRunning] {
        return undoState(undo.canRedo() && !gestureRunning(), QStringLiteral("Redo"), QStringLiteral("RedoWithName"),
                         undo.redoActionName());
    });

    // The program's font and colour panels; a second press hides them.
    m_table.add(QStringLiteral("toggleFontPanel:"), [&window] {
        FontAndColorPanels::shared().toggleFontPanel();
        window.updatePanels();
    });
    m_table.add(QStringLiteral("toggleColorPanel:"), [&window] {
        FontAndColorPanels::shared().toggleColorPanel();
        window.updatePanels();
    });

    // View
    m_table.add(QStringLiteral("zoomIn:"), [&document] { document.pageNavigation().zoomIn(); },
                [&document] { return document.pageNavigation().canZoomIn(); });
    m_table.add(QStringLiteral("zoomOut:"), [&document] { document.pageNavigation().zoomOut(); },
                [&document] { return document.pageNavigation().canZoomOut(); });
    // The direction passed to the check, -1 here and 1 for the next page, has to match the action,
    // as it selects both the title and the end of the layout that is tested.
    m_table.addValidated(QStringLiteral("previousLayoutInterval:"),
                         [&document] { document.pageNavigation().previousLayoutInterval(); },
                         [layout] { return pageStepState(layout(), -1); });
    m_table.addValidated(QStringLiteral("nextLayoutInterval:"),
                         [&document] { document.pageNavigation().nextLayoutInterval(); },
                         [layout] { return pageStepState(layout(), 1); });
    // Enabled only when today falls within the calendar's dates; goToDate: below has no such
    // check.
    m_table.add(QStringLiteral("goToToday:"), [&document] { document.pageNavigation().goToToday(); },
                [&document] { return todayInCalendar(document); });
    m_table.add(QStringLiteral("goToDate:"), [&document] { document.pageNavigation().goToDate(); });
    // Whether the document opens on today's page or on the page it was saved
    // on: a setting saved with it, so a change of it is one to save.
    m_table.addValidated(
        QStringLiteral("setDocumentOpenBehavior:"),
        [&document] {
            document.settings().setDocumentOpenBehavior(document.documentOpenCurrDateBehavior() ? 1 : 0);
            document.changeCount().updateChangeCount(DocumentChangeCount::Change::Done);
        },
        [&document] { return CommandState{true, {}, document.documentOpenCurrDateBehavior()}; });
    // Stepping needs a second layout to go to. A missing calendar counts as 0 layouts, so it
    // disables both commands as well.
    m_table.add(QStringLiteral("previousCalendarLayout:"),
                [&document] { document.layoutsController()->changeToPreviousLayout(); },
                [layoutCount] { return layoutCount() > 1; });
    m_table.add(QStringLiteral("nextCalendarLayout:"),
                [&document] { document.layoutsController()->changeToNextLayout(); },
                [layoutCount] { return layoutCount() > 1; });
}
