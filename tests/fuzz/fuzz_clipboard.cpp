// What the clipboard holds, from the fuzzer's bytes, pasted into a document
// window as the user pastes it, in each form the program reads there: as
// events, onto the earliest day selected in a month grid; as a day's look,
// onto the selected days; as page elements with their pictures, onto the
// page. Any program may put these on the clipboard. Each paste is one undo
// step, undone again, so that every input meets the same document; its
// history is cleared between inputs.
#include "FuzzedApplication.h"
#include "ReaderAnswer.h"
#include "ToolPrompter.h"

#include "support/QuietWindowHost.h"

#include "document/CalendarDocument.h"
#include "document/DisplayItemPasteboard.h"
#include "document/DocumentConstants.h"
#include "document/DocumentLifecycle.h"
#include "document/commands/ElementCreation.h"
#include "editing/CalendarView.h"
#include "editing/DisplayItemController.h"
#include "editing/OVScrollView.h"
#include "editing/PageClipboard.h"
#include "editing/window/CalendarWindow.h"
#include "grids/DayLayout.h"
#include "grids/Grid.h"
#include "grids/GridConstants.h"
#include "model/Calendar.h"
#include "platform/prompt/ScopedPrompter.h"
#include "platform/runloop/EventLoopTurn.h"
#include "platform/undo/UndoManager.h"

#include <QClipboard>
#include <QMimeData>

#include <cstddef>
#include <cstdint>
#include <cstdlib>

namespace {

const QString Forms[] = {OrvaneEventItemPBoardType, DisplayStylePboardType, OrvaneDisplayItemPBoardType};

// A window of a year's calendar with a month grid on its page.
struct PastingWindow
{
    PastingWindow()
    {
        std::unique_ptr<CalendarDocument> document = DocumentLifecycle::makeUntitledDocument();
        Calendar &calendar = *document->calendar();
        calendar.setStartDate(CalendarDate(2008, 1, 1));
        calendar.setEndDate(CalendarDate(2008, 12, 31));
        window = new CalendarWindow(std::move(document), host);
        window->resize(900, 700);
        window->show();
        grid = dynamic_cast<Grid *>(
            window->document().elementCreation().addDisplayItemOfType(ElementType::MonthGrid, QPointF(300, 300)));
        if (!grid)
            std::abort();
        EventLoopTurn::finish();
    }

    // The grid alone selected, and two of its days.
    void selectGridDays() const
    {
        window->displayItemController().setSelectedObjects({grid});
        QSet<DayLayout *> days;
        for (const CalendarDate &date : {CalendarDate(2008, 1, 8), CalendarDate(2008, 1, 17)})
            days << grid->dayLayoutForDate(date, WhenMissing::Create);
        grid->setSelectedDayLayouts(days);
        EventLoopTurn::finish();
    }

    // Whether the paste made anything.
    bool paste(const QString &form, const QByteArray &bytes) const
    {
        auto *data = new QMimeData;
        data->setData(form, bytes);
        QApplication::clipboard()->setMimeData(data);
        selectGridDays();
        UndoManager &undo = *window->document().undoManager();
        undo.removeAllActions();
        window->scrollView()->calendarView().clipboard().paste(PageClipboard::SelfHandling::Allowed);
        EventLoopTurn::finish();
        const bool pasted = undo.canUndo();
        if (pasted) {
            undo.undo();
            EventLoopTurn::finish();
        }
        undo.removeAllActions();
        return pasted;
    }

    QuietWindowHost host;
    CalendarWindow *window = nullptr;
    Grid *grid = nullptr;
};

PastingWindow *pasting = nullptr;

} // namespace

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    startQuietApplication(argc, argv);
    pasting = new PastingWindow;
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    // The question whether a paste is for this page or all pages gets its
    // default answer.
    ToolPrompter prompter;
    const ScopedPrompter answering(prompter);
    bool took = false;
    for (const QString &form : Forms)
        took = pasting->paste(form, bytes) || took;
    return readerTook(took);
}
