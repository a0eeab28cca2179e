/*
 * Runs the edit commands in stages: a command is first offered to a lone selected element through
 * elementHandles, then questions are settled with the user, and then a method that asks nothing
 * makes the change. Deletes and cuts meet in removeSelected, pasted elements and looks in
 * pasteContents; both work on the view's current layout within an UndoableEdit and touch the
 * selection only after that step's scope has ended. writeSelection turns the selection into
 * dictionary forms, and pasteContents tells a day's look from an element by the form's entity
 * name. The selection is not stored here but asked of the controller each time.
 */
#include "editing/PageClipboard.h"

#include "document/CalendarDocument.h"
#include "document/DisplayItemPasteboard.h"
#include "document/commands/ElementCreation.h"
#include "editing/CalendarView.h"
#include "editing/DisplayItemController.h"
#include "editing/EditingLogging.h"
#include "editing/ElementPicturesMimeData.h"
#include "elements/items/DisplayItem.h"
#include "elements/items/UndoableEdit.h"
#include "grids/Grid.h"
#include "grids/GridEditMenu.h"
#include "model/Calendar.h"
#include "model/DisplayStyle.h"
#include "model/ModelConstants.h"
#include "model/OVManagedObjectContext.h"
#include "platform/keyboard/KeyModifiers.h"
#include "platform/keyboard/KeyboardState.h"
#include "platform/prompt/Prompter.h"
#include "platform/store/EntityDescription.h"
#include "platform/strings/LocalizedString.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QImage>
#include <QMimeData>

#include <algorithm>

namespace {

// The question's message keys by interval (month, week, day).
QStringList pageQuestionKeys(const char *prefix)
{
    const QString start = QLatin1String(prefix);
    // The order matters: askPageScope uses the layout's interval, 0 to 2, as the index into this
    // list.
    return {start + QStringLiteral("Month"), start + QStringLiteral("Week"), start + QStringLiteral("Day")};
}

enum class SelfEditCommand {
    Clear,
    Cut,
    Copy,
    Paste,
};

// A grid's selected days or events take the edit commands first
// (GridEditMenu); other kinds answer for themselves.
bool elementCanHandle(DisplayItem &item, SelfEditCommand command)
{
    // A grid is asked through its edit menu, where Clear and Cut share one test, canHandleCut, and
    // Copy is always accepted.
    if (auto *grid = dynamic_cast<Grid *>(&item)) {
        const GridEditMenu menu = grid->editMenu();
        return command == SelfEditCommand::Paste ? menu.canHandlePaste()
            : command == SelfEditCommand::Copy   ? true
                                             : menu.canHandleCut();
    }
    switch (command) {
    case SelfEditCommand::Clear:
        return item.canHandleClear();
    case SelfEditCommand::Cut:
        return item.canHandleCut();
    case SelfEditCommand::Paste:
        return item.canHandlePaste();
    case SelfEditCommand::Copy:
        break;
    }
    // Copy alone gets here, since the other commands return from the switch; an element has no
    // test of its own for it.
    return true;
}

// Carries the command out and answers whether the element took it. True ends the caller's command;
// false lets it go on to treat the element as a whole.
bool elementHandles(DisplayItem &item, SelfEditCommand command)
{
    if (auto *grid = dynamic_cast<Grid *>(&item)) {
        GridEditMenu menu = grid->editMenu();
        switch (command) {
        case SelfEditCommand::Clear:
            return menu.handleClear();
        case SelfEditCommand::Cut:
            return menu.handleCut();
        case SelfEditCommand::Copy:
            return menu.handleCopy();
        case SelfEditCommand::Paste:
            // The test comes first, so a grid that cannot take the clipboard's content answers
            // false and the paste goes on to the page.
            return menu.canHandlePaste() && menu.handlePaste();
        }
    }
    switch (command) {
    case SelfEditCommand::Clear:
        return item.handleClear();
    case SelfEditCommand::Cut:
        return item.handleCut();
    case SelfEditCommand::Copy:
        return item.handleCopy();
    case SelfEditCommand::Paste:
        return item.canHandlePaste() && item.handlePaste();
    }
    return false;
}

// A grid with days selected copies one of their looks rather than itself.
Grid *gridWithSelectedDays(DisplayItem *item)
{
    auto *grid = dynamic_cast<Grid *>(item);
    // Answers null for no item, for an element that is not a grid and for a grid without selected
    // days, so callers need only one check.
    return grid && !grid->selection().selectedDisplayStyles().isEmpty() ? grid : nullptr;
}

} // namespace

PageClipboard::PageClipboard(CalendarDocument &document, CalendarView &view, DisplayItemController &items)
    : m_document(document)
    , m_view(view)
    , m_items(items)
{
}

QList<DisplayItem *> PageClipboard::selected() const
{
    return m_items.visibleSelectedDisplayItems();
}

DisplayItem *PageClipboard::singleSelected() const
{
    const QList<DisplayItem *> items = selected();
    // Null for an empty selection as well as for several elements, which keeps the elements' own
    // handling out of both cases.
    return items.size() == 1 ? items.first() : nullptr;
}

bool PageClipboard::selectedItemsLocked() const
{
    const QList<DisplayItem *> items = selected();
    // One locked element is enough to answer true; an empty selection answers false.
    return std::any_of(items.cbegin(), items.cend(), [](const DisplayItem *item) { return item->locked(); });
}

bool PageClipboard::canDelete() const
{
    DisplayItem *single = singleSelected();
    // Locked elements do not disable the command, because deleteSelection asks about them instead.
    return m_view.currentLayout() && (!selected().isEmpty() || (single && elementCanHandle(*single, SelfEditCommand::Clear)));
}

bool PageClipboard::canCut() const
{
    DisplayItem *single = singleSelected();
    // The two alternatives are independent: a lock rules out cutting whole elements, yet a single
    // locked grid still offers Cut when its own menu can handle it.
    return (m_view.currentLayout() && !selected().isEmpty() && !selectedItemsLocked())
        || (single && elementCanHandle(*single, SelfEditCommand::Cut));
}

bool PageClipboard::canCopy() const
{
    return !selected().isEmpty();
}

bool PageClipboard::canPaste() const
{
    DisplayItem *single = singleSelected();
    // The element's own paste needs no current layout, matching paste(), which tries the element
    // before it looks for a layout.
    return (single && elementCanHandle(*single, SelfEditCommand::Paste)) || (m_view.currentLayout() && clipboardOffersElements());
}

bool PageClipboard::clipboardOffersElements()
{
    const QMimeData *data = QGuiApplication::clipboard()->mimeData();
    // Elements, a picture or text will do. Only the kind of content is tested here, so a paste can
    // still be refused once the content is read.
    return data && (DisplayItemPasteboard::offers(data) || data->hasImage() || data->hasText());
}

// Questions ---------------------------------------------------------------------------

std::optional<PageClipboard::PageScope> PageClipboard::scopeForSelection(Question question) const
{
    // The element on the most pages decides for the whole selection. With elements on 1 and 3
    // pages the result is 3, and a single question covers both; with 1 page or an empty selection
    // nothing is asked.
    qsizetype mostPages = 0;
    for (const DisplayItem *item : selected())
        mostPages = std::max(mostPages, item->layoutPages().size());
    if (mostPages <= 1)
        return PageScope::AllPages;
    return askPageScope(question);
}

std::optional<PageClipboard::PageScope> PageClipboard::askPageScope(Question question) const
{
    // The static lists hold message keys, not translated text; ovString looks the text up each
    // time a question is shown.
    static const QStringList deleteKeys = pageQuestionKeys("DeleteDisplayItemFrom");
    static const QStringList cutKeys = pageQuestionKeys("CutDisplayItemFrom");
    static const QStringList pasteKeys = pageQuestionKeys("PasteDisplayItemInto");
    static const QStringList currentKeys = pageQuestionKeys("Current");
    static const QStringList allKeys{QStringLiteral("AllMonths"), QStringLiteral("AllWeeks"), QStringLiteral("AllDays")};
    const CalendarLayout *layout = m_view.currentLayout();
    const int interval = layout ? layout->layoutInterval() : -1;
    // The interval indexes three-entry lists, so anything outside 0 to 2 must stop here. A missing
    // layout gives -1 and ends the same way, and callers treat the empty answer like a cancel.
    if (interval < 0 || interval > 2)
        return std::nullopt;
    const QStringList &messages = question == Question::Delete ? deleteKeys
        : question == Question::Cut                            ? cutKeys
                                                               : pasteKeys;
    // For a cut with interval 1 the message key is CutDisplayItemFromWeek and the buttons are
    // CurrentWeek, Cancel and AllWeeks. The button order is tied to the switch below: First is the
    // current page, Second cancels, Third is all pages. Moving a button means changing the switch
    // and the default and escape indexes with it.
    AlertRequest request;
    request.messageText = ovString(messages.at(interval));
    request.buttons = {ovString(currentKeys.at(interval)), ovString(QStringLiteral("Cancel")),
                       ovString(allKeys.at(interval))};
    request.defaultButton = 0;
    request.escapeButton = 1;
    request.window = m_view.window();
    switch (Prompter::current().runAlert(request)) {
    case AlertAnswer::First:
        return PageScope::CurrentPage;
    case AlertAnswer::Third:
        return PageScope::AllPages;
    case AlertAnswer::Second:
        break;
    }
    return std::nullopt;
}

void PageClipboard::tellNothingPasted() const
{
    AlertRequest request;
    request.messageText = ovString(QStringLiteral("PasteRefusedTitle"));
    request.informativeText = ovString(QStringLiteral("PasteRefusedMsg"));
    request.window = m_view.window();
    Prompter::current().runAlert(request);
}

// Commands ---------------------------------------------------------------------------

void PageClipboard::deleteSelection(SelfHandling handling)
{
    if (selected().isEmpty())
        return;
    if (DisplayItem *single = singleSelected(); single && handling == SelfHandling::Allowed && elementHandles(*single, SelfEditCommand::Clear))
        return;
    if (selectedItemsLocked()) {
        AlertRequest request;
        request.messageText = ovString(QStringLiteral("DeleteLockedItemsTitle"));
        request.informativeText = ovString(QStringLiteral("DeleteLockedItemsMsg"));
        request.buttons = {ovString(QStringLiteral("OK")), ovString(QStringLiteral("Cancel"))};
        request.window = m_view.window();
        // First is the OK button at index 0; any other answer stops the delete.
        if (Prompter::current().runAlert(request) != AlertAnswer::First)
            return;
    }
    if (const std::optional<PageScope> pages = scopeForSelection(Question::Delete))
        deleteSelectedDisplayItems(*pages);
}

void PageClipboard::cutSelection(SelfHandling handling)
{
    if (selected().isEmpty())
        return;
    if (DisplayItem *single = singleSelected(); single && handling == SelfHandling::Allowed && elementHandles(*single, SelfEditCommand::Cut))
        return;
    // The clipboard is still untouched at this point, so cancelling the question keeps its earlier
    // content.
    if (const std::optional<PageScope> pages = scopeForSelection(Question::Cut))
        cutSelectedDisplayItems(*pages);
}

void PageClipboard::copySelection(SelfHandling handling)
{
    if (selected().isEmpty())
        return;
    if (DisplayItem *single = singleSelected(); single && handling == SelfHandling::Allowed && elementHandles(*single, SelfEditCommand::Copy))
        return;
    writeSelection(Purpose::Copy);
}

void PageClipboard::paste(SelfHandling handling)
{
    // Tried before the layout and the clipboard are looked at. An empty selection does not end a
    // paste, unlike the other three commands, since new elements need nothing selected.
    if (DisplayItem *single = singleSelected(); single && handling == SelfHandling::Allowed
        && elementHandles(*single, SelfEditCommand::Paste))
        return;
    if (!m_view.currentLayout())
        return;
    if (!DisplayItemPasteboard::offers(nullptr)) {
        pasteFromOtherProgram();
        return;
    }
    // Checked before the question, so that nobody is asked about a paste
    // that would do nothing.
    const std::optional<DisplayItemPasteboard::Contents> contents
        = DisplayItemPasteboard::read(nullptr, *m_document.managedObjectContext());
    // An empty result means the content was refused although it was offered as elements; a picture
    // or text that may lie beside it is not tried.
    if (!contents) {
        tellNothingPasted();
        return;
    }
    // The contents already read are handed on, so what is pasted is what was checked, even if the
    // clipboard changes while the question is open.
    if (const std::optional<PageScope> pages = askPageScope(Question::Paste))
        pasteContents(*contents, *pages);
}

void PageClipboard::pasteFromOtherProgram()
{
    const QMimeData *data = QGuiApplication::clipboard()->mimeData();
    if (!data)
        return;
    ElementCreation creation = m_document.elementCreation();
    // A picture wins over text when both are present, and the text is not used as a substitute if
    // the picture is refused. No page question is asked on this path.
    if (data->hasImage()) {
        const auto image = qvariant_cast<QImage>(data->imageData());
        const QSize most = DisplayItemPasteboard::MaxPictureSize;
        // Exceeding the limit in either direction refuses the picture; exactly the limit is
        // accepted. The size is tested first, so an oversized picture never reaches the creation
        // call.
        if (image.width() > most.width() || image.height() > most.height()
            || !creation.addPictureDisplayItemWithImage(image))
            tellNothingPasted();
    } else if (data->hasText()) {
        if (!creation.addNoteWithText(data->text()))
            tellNothingPasted();
    }
}

// Changes ----------------------------------------------------------------------------

void PageClipboard::deleteSelectedDisplayItems(PageScope pages)
{
    // Purpose::Copy here means only "not a cut": removeSelected writes the clipboard for
    // Purpose::Cut alone, so a delete leaves the clipboard as it is.
    removeSelected(pages, "DeleteUndoActionName", Purpose::Copy);
}

void PageClipboard::cutSelectedDisplayItems(PageScope pages)
{
    removeSelected(pages, "CutUndoActionName", Purpose::Cut);
}

void PageClipboard::removeSelected(PageScope pages, const char *actionNameKey, Purpose purpose)
{
    CalendarLayout *layout = m_view.currentLayout();
    // The list is taken once, before anything is removed, so the loop does not depend on how the
    // selection changes as elements leave the layout.
    const QList<DisplayItem *> items = selected();
    if (!layout || items.isEmpty())
        return;
    {
        const UndoableEdit step(*layout, actionNameKey);
        // The forms are written while the elements still stand on the page, before the loop
        // removes them.
        if (purpose == Purpose::Cut)
            writeSelection(Purpose::Cut);
        for (DisplayItem *item : items)
            layout->removeDisplayItemsObject(item, pages);
    }
    // Outside the block, so the undo step's object is already destroyed when the selection is
    // emptied.
    m_items.setSelectedObjects({});
}

void PageClipboard::writeSelection(Purpose purpose)
{
    const QList<DisplayItem *> items = selected();
    Calendar *calendar = m_document.calendar();
    if (items.isEmpty() || !calendar)
        return;
    // Opens the collecting of pictures that completedCalendarImagesCopies closes. The forms must
    // be made and copiedCalendarImages read in between, and there must be no return between the
    // two calls, or the collecting stays open.
    calendar->prepareForCalendarImageCopies();
    QVariantList forms;
    if (Grid *grid = gridWithSelectedDays(items.first()); grid && purpose == Purpose::Copy) {
        // The cut of a grid takes the grid, never its day's look.
        const DisplayStyle *look = *grid->selection().selectedDisplayStyles().cbegin();
        const QVariantMap form = look->dictionaryRepresentation();
        forms.append(form.isEmpty() ? QVariant(grid->dictionaryRepresentation()) : QVariant(form));
    } else {
        for (DisplayItem *item : items) {
            QVariantMap form = item->dictionaryRepresentation();
            // An element without a form is left out, while the others are still copied.
            if (form.isEmpty())
                continue;
            // Names the kind of element, the key pasteContents looks at to tell elements from a
            // day's look.
            form.insert(EntityNameKey, item->entity()->name());
            forms.append(form);
        }
    }
    auto pasteboard = std::make_unique<ElementPicturesMimeData>();
    const bool written = DisplayItemPasteboard::write(forms, calendar->copiedCalendarImages(), *pasteboard);
    calendar->completedCalendarImagesCopies();
    // Returning here destroys the unfinished data and leaves the clipboard's earlier content in
    // place.
    if (!written)
        return;
    if (items.size() == 1) {
        // The key is read at the moment of writing, so it must be held while the command runs.
        const bool withPostScript = KeyboardState::currentKeyModifiers() & OptionKeyModifier;
        pasteboard->offerPictures(items.first()->output().pictures(),
                                  withPostScript ? ElementPicturesMimeData::PostScript::Offered
                                                 : ElementPicturesMimeData::PostScript::Left);
    }
    // QClipboard takes ownership of the data, hence release(); the object must not be used or
    // deleted here afterwards.
    QGuiApplication::clipboard()->setMimeData(pasteboard.release());
}

QList<DisplayItem *> PageClipboard::pasteDisplayItems(PageScope pages)
{
    const std::optional<DisplayItemPasteboard::Contents> contents
        = DisplayItemPasteboard::read(nullptr, *m_document.managedObjectContext());
    // Refused content gives an empty list and no message; telling the user is left to paste().
    return contents ? pasteContents(*contents, pages) : QList<DisplayItem *>();
}

QList<DisplayItem *> PageClipboard::pasteContents(const DisplayItemPasteboard::Contents &contents, PageScope pages)
{
    CalendarLayout *layout = m_view.currentLayout();
    Calendar *calendar = m_document.calendar();
    OVManagedObjectContext *context = m_document.managedObjectContext();
    if (!layout || !calendar)
        return {};
    QList<DisplayItem *> made;
    {
        const UndoableEdit step(*layout, "PasteUndoActionName");
        // The pictures go into the calendar before any element is made from its form.
        if (!contents.copiedImages.isEmpty()) {
            calendar->prepareForCalendarImagePaste();
            calendar->pasteCalendarImages(contents.copiedImages);
        }
        for (const QVariant &entry : contents.copiedItems) {
            const QVariantMap form = entry.toMap();
            if (form.value(EntityNameKey) == QVariant(DisplayStyleEntity)) {
                // A look is applied to the grids selected now, which works because the selection
                // is replaced only after the loop. With two grids selected, one having 3 selected
                // days and the other none, the look goes to those 3 days, the other grid is
                // skipped, and no element is added to the result.
                for (DisplayItem *item : selected()) {
                    if (Grid *grid = gridWithSelectedDays(item))
                        grid->dayStyles().applyDisplayStyleDict(form, grid->selection().selectedDayLayouts().values());
                }
                continue;
            }
            DisplayItem *item = DisplayItem::insertFromDictionaryRepresentation(form, context);
            // A form that yields no element is skipped and the remaining ones are still pasted.
            if (!item)
                continue;
            layout->addDisplayItemsObject(item, pages);
            made.append(item);
        }
        calendar->completedPasteCalendarImages();
    }
    // When only looks were pasted the list is empty, and the selection stays on the grids that
    // received them.
    if (!made.isEmpty())
        m_items.setSelectedObjects(made);
    return made;
}
