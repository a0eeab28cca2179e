#pragma once

#include "document/CalendarLayout.h"
#include "document/DisplayItemPasteboard.h"

#include <QList>

#include <optional>

class CalendarDocument;
class CalendarView;
class DisplayItem;
class DisplayItemController;
class QMimeData;

// Delete, cut, copy and paste of the elements selected on the page.
//
// An element may stand on one page of its layout or on several, so a
// delete or cut of elements standing on more than one page, and every
// paste, asks whether it is for this page or all pages of the layout's
// interval (a window-modal question through the prompter). A delete of
// locked elements asks first whether to go on. A single selected element
// that handles the command itself (a grid's selected events or days) goes
// first, unless the caller (the page's context menu) says otherwise.
//
// The clipboard holds the elements' dictionary forms with the pictures they
// show (DisplayItemPasteboard); one copied element also goes out as PNG,
// TIFF and PDF pictures of itself for other programs, and as EPS while Alt
// is held. A copy of a grid with selected days carries one of their looks
// instead, which pastes onto the days selected in grids and makes no
// element. A cut copies only once its question is answered.
//
// Each change is one named undo step; what is pasted is selected alone, where
// it was copied from. A clipboard whose content is refused pastes nothing,
// and the user is told.
class PageClipboard
{
public:
    enum class SelfHandling {
        Allowed,
        Refused,
    };
    using PageScope = CalendarLayout::PageScope;

    PageClipboard(CalendarDocument &document, CalendarView &view, DisplayItemController &items);

    void deleteSelection(SelfHandling handling);
    void cutSelection(SelfHandling handling);
    void copySelection(SelfHandling handling);
    void paste(SelfHandling handling);

    // Whether the edit menu offers the command.
    bool canDelete() const;
    bool canCut() const;
    bool canCopy() const;
    bool canPaste() const;
    bool selectedItemsLocked() const;
    // Elements of ours, or a picture or text of another program.
    static bool clipboardOffersElements();

    // The changes themselves, without a question.
    void deleteSelectedDisplayItems(PageScope pages);
    void cutSelectedDisplayItems(PageScope pages);
    // Answers the elements made (and selected).
    QList<DisplayItem *> pasteDisplayItems(PageScope pages);

private:
    enum class Question {
        Delete,
        Cut,
        Paste,
    };
    enum class Purpose {
        Copy,
        Cut,
    };

    QList<DisplayItem *> selected() const;
    DisplayItem *singleSelected() const;
    // The scope the selection's changes need: all pages when no element
    // stands on more than one, else the user's answer; nothing for a cancel.
    std::optional<PageScope> scopeForSelection(Question question) const;
    std::optional<PageScope> askPageScope(Question question) const;
    void writeSelection(Purpose purpose);
    void removeSelected(PageScope pages, const char *actionNameKey, Purpose purpose);
    QList<DisplayItem *> pasteContents(const DisplayItemPasteboard::Contents &contents, PageScope pages);
    void tellNothingPasted() const;
    // A picture or text another program put on the clipboard.
    void pasteFromOtherProgram();

    CalendarDocument &m_document;
    CalendarView &m_view;
    DisplayItemController &m_items;
};
