/*
 * Puts new elements on the current page. Bare elements and filled ones (pictures with content,
 * pasted notes) take separate routes that meet in makeElements, which inserts the objects, joins
 * them to the layout and sets them up. Each route opens its undo step first, then makes, sizes and
 * centres the elements inside it, and selects them and moves the focus once the step has closed.
 * Anything that may wait for the user, such as the file panel or the question about a second
 * element, happens before that step opens. Failures come back as null.
 */
#include "document/commands/ElementCreation.h"

#include "document/CalendarDocument.h"
#include "document/CalendarLayout.h"
#include "document/DocumentLogging.h"
#include "document/commands/DocumentWindowServices.h"
#include "elements/items/EventDisplay.h"
#include "elements/items/ItemConstants.h"
#include "elements/items/Note.h"
#include "grids/GridConstants.h"
#include "grids/MonthGrid.h"
#include "elements/items/UndoableEdit.h"
#include "model/Calendar.h"
#include "model/CalendarImage.h"
#include "model/DisplayStyle.h"
#include "model/OVManagedObjectContext.h"
#include "elements/tokens/PanelServices.h"
#include "model/ModelConstants.h"
#include "model/UsersPictureFile.h"
#include "platform/keyboard/KeyModifiers.h"
#include "platform/keyboard/KeyboardState.h"
#include "platform/prompt/Prompter.h"
#include "platform/settings/UserSettings.h"
#include "platform/strings/LocalizedString.h"
#include "platform/strings/StringFormat.h"
#include "platform/undo/UndoManager.h"

#include <QFileInfo>
#include <QImage>

#include <algorithm>
#include <cmath>

namespace {

// Where an element's picture is chosen.
constexpr int ElementBackgroundTab = 3;
// Mini calendars come as the month before and the month after the page's,
// either side of the point, their titles aligned and their title fills
// turned outwards, each keeping its outer edge as the page is resized.
struct MiniCalendarSide
{
    int startOffset;
    TextAlignment titleAlignment;
    float titleFillAngle;
    int autoresizeFlags;
};
constexpr MiniCalendarSide MiniCalendarSides[] = {
    {-1, TextAlignment::Left, 270, 4},
    {1, TextAlignment::Right, 90, 1},
};
// Between the two of a pair, which stand either side of the point.
constexpr double MiniCalendarGap = 20;
// A month grid from the toolbar takes this share of the page each way; one
// put at a point (the page's menu) gets a handy size there, never more.
constexpr double MonthGridPageShare = 0.975;
constexpr double MonthGridWidthAtPoint = 380;
constexpr double MonthGridHeightAtPoint = 400;

// The undo step's name, and also the list of what can be made here: addBareElement refuses a type
// that gets null, such as NewEvent, before anything is inserted.
const char *creationActionName(ElementType type)
{
    switch (type) {
    case ElementType::EventElement:
        return "CreateEventDisplayCalendarElement";
    case ElementType::MonthGrid:
        return "CreateMonthGridCalendarElement";
    case ElementType::WeekGrid:
        return "CreateWeekGridCalendarElement";
    case ElementType::DayGrid:
        return "CreateDayGridCalendarElement";
    case ElementType::Note:
        return "CreateNoteCalendarElement";
    case ElementType::MiniCalendars:
        return "CreateMiniCalendarsCalendarElement";
    case ElementType::Picture:
        return "CreatePictureCalendarElement";
    default:
        return nullptr;
    }
}

// Keys into the strings table, not the text shown; ovString looks them up when the alert is built.
struct SecondElementWarning
{
    const char *title;
    const char *message;
};

// A kind with an entry here is asked about before a second one is made; nullopt means it may be
// added without a question.
std::optional<SecondElementWarning> warningForSecond(ElementType type)
{
    if (type == ElementType::MonthGrid)
        return SecondElementWarning{"MonthGridAlreadyExistsOnPageTitle", "MonthGridAlreadyExistsOnPageMsg"};
    if (type == ElementType::MiniCalendars)
        return SecondElementWarning{"MiniCalendarsAlreadyExistsOnPageTitle", "MiniCalendarsAlreadyExistsOnPageMsg"};
    return std::nullopt;
}

QString ovString(const char *key)
{
    return localizedString(QString::fromLatin1(key), OVStringsTable);
}

// Set up as a new element of its kind, without undo steps or redraws of its
// own: the creation's step records the element as it ends up.
template<class Setup>
void setUpQuietly(DisplayItem &item, Setup setup)
{
    // Both scopes last until the function returns, so they cover setupAppearanceAfterInsert as
    // well as the setup passed in.
    const NestingCounter::Scope noRedraws = item.redraw().suppressingNeedsDisplay();
    const NestingCounter::Scope noOwnUndo = item.suppressingCustomUndoReg();
    setup();
    item.setupAppearanceAfterInsert();
}

// One NaN coordinate is enough to count as no point. InVisibleArea has to be recognised this way,
// because NaN never compares equal, not even to itself.
bool isPointGiven(QPointF point)
{
    return !std::isnan(point.x()) && !std::isnan(point.y());
}

// Sizes a new month grid for the page, or for `asked`; answers its centre.
QPointF sizeMonthGrid(DisplayItem &grid, const CalendarLayout &layout, QPointF asked)
{
    const double width = MonthGridPageShare * layout.width();
    const double height = MonthGridPageShare * layout.height();
    if (isPointGiven(asked)) {
        // On a page 600 by 800 the share gives 585 by 780, so a grid put at a point gets 380 by
        // 400. On a page 300 wide the share, 292.5, is the smaller and wins.
        grid.setWidth(float(std::min(width, MonthGridWidthAtPoint)));
        grid.setHeight(float(std::min(height, MonthGridHeightAtPoint)));
        return asked;
    }
    grid.setWidth(float(width));
    grid.setHeight(float(height));
    return QRectF(0, 0, layout.width(), layout.height()).center();
}

} // namespace

DisplayItem *ElementCreation::addDisplayItemOfType(ElementType type, QPointF centre)
{
    if (type == ElementType::Picture)
        return addChosenPicture(centre);
    return addBareElement(type, centre);
}

DisplayItem *ElementCreation::addChosenPicture(QPointF centre)
{
    const bool asks = UserSettings::standard().boolForKey(OVPictureShowOpenPanel);
    // Option alone held makes an empty frame all the same.
    if (asks && KeyboardState::currentKeyModifiers() != OptionKeyModifier) {
        // Declared outside the block so that undo registration is back on before the picture
        // element is made; otherwise its creation could not be undone.
        std::optional<QString> path;
        {
            // Whatever the panel's wait lets happen is no part of the new element's step.
            const UndoManager::RegistrationOff noUndo(m_document.undoManager());
            path = CalendarImage::runOpenFilePanelForImages();
        }
        Calendar *calendar = m_document.calendar();
        // The order matters: a cancelled panel ends here before the path is read, and the calendar
        // is fetched only after the panel has closed.
        if (!path || !calendar || takeUsersPictureFile(*calendar, *path).isEmpty())
            return nullptr;
        return addPictureDisplayItemWithPath(*path, centre);
    }
    // Reached with the setting off or with Option held. Only the first case goes on to open the
    // Background tab; holding Option just leaves the empty frame.
    DisplayItem *frame = addBareElement(ElementType::Picture, centre);
    // The frame waits for its picture, chosen on the element's Background tab.
    if (frame && !asks)
        if (PanelServices *panels = PanelServices::current())
            panels->goToPaneTab(ElementInspectorPane, ElementBackgroundTab, InspectorShow::Force);
    return frame;
}

DisplayItem *ElementCreation::addBareElement(ElementType type, QPointF centre)
{
    Calendar *calendar = m_document.calendar();
    CalendarLayout *layout = m_document.currentLayout();
    // The question to the user comes last, so that nobody is asked about an element that could not
    // be made anyway for want of a calendar, a layout or a known type.
    if (!calendar || !layout || !creationActionName(type) || !shouldAddCalendarElementOfType(type))
        return nullptr;
    QList<DisplayItem *> made;
    {
        // The inner block closes this step before the selection and the focus change, so it holds
        // only the making, sizing and placing.
        const UndoableEdit step(*layout, creationActionName(type));
        made = makeElements(type, *layout);
        if (made.isEmpty())
            return nullptr;
        const QPointF where = type == ElementType::MonthGrid ? sizeMonthGrid(*made.first(), *layout, centre)
                                                             : centreInView(*layout, centre);
        // Despite its name this is the first element's centre. For a pair 100 wide around x = 300
        // it is 300 - 120 * 0.5 = 240, and the loop then adds 120 for 360, leaving the gap of 20
        // between 290 and 310. A single element gets the point itself, as size() - 1 is 0.
        double left = where.x() - (made.size() - 1) * (made.first()->width() + MiniCalendarGap) * 0.5;
        for (DisplayItem *item : made) {
            item->setCenterX(float(left));
            item->setCenterY(float(where.y()));
            left += item->width() + MiniCalendarGap;
        }
    }
    m_document.setSelectedDisplayItems(made);
    focusPageView();
    return made.first();
}

DisplayItem *ElementCreation::addPictureDisplayItemWithPath(const QString &path, QPointF centre)
{
    // Only a file whose pixels were read makes a picture: a damaged one whose
    // header still tells a size would make an empty frame. The element then
    // finds the picture the document already holds.
    Calendar *calendar = m_document.calendar();
    // Done before addFilledElement opens its step, so a file that gives no picture leaves neither
    // an element nor a step behind.
    if (!calendar || calendar->addImageFile(path).isEmpty())
        return nullptr;
    return addFilledElement(ElementType::Picture, centre, [&path](DisplayItem &item) { item.changePicture(path); });
}

DisplayItem *ElementCreation::addPictureDisplayItemWithImage(const QImage &image, QPointF centre)
{
    if (image.isNull())
        return nullptr;
    // The fill runs once the element has been set up, and hands the pixels to the picture object
    // the element already has by then.
    return addFilledElement(ElementType::Picture, centre, [&image](DisplayItem &item) {
        if (CalendarImage *picture = item.backgroundImage())
            picture->setPastedImage(image);
    });
}

DisplayItem *ElementCreation::addNoteWithText(const QString &text, QPointF centre)
{
    // Trimming only decides whether there is anything to show; the note gets the text as pasted,
    // with its outer spaces and line breaks.
    if (text.trimmed().isEmpty())
        return nullptr;
    return addFilledElement(ElementType::Note, centre, [&text](DisplayItem &item) { item.setTitle(text); });
}

// Shared by pictures and pasted notes. It asks no question about a second element and does not
// check the action name, so `type` must be one that creationActionName knows and warningForSecond
// has no entry for.
DisplayItem *ElementCreation::addFilledElement(ElementType type, QPointF centre,
                                               const std::function<void(DisplayItem &)> &fill)
{
    CalendarLayout *layout = m_document.currentLayout();
    if (!layout)
        return nullptr;
    DisplayItem *item = nullptr;
    {
        const UndoableEdit step(*layout, creationActionName(type));
        const QList<DisplayItem *> made = makeElements(type, *layout);
        if (made.isEmpty())
            return nullptr;
        item = made.first();
        // Filling comes first because sizeToPicture needs the picture in place, and centring comes
        // last because it has to work with the final size. As all of it is inside the step, one
        // undo takes back the element together with its content.
        fill(*item);
        if (type == ElementType::Picture) {
            item->sizeToPicture();
            // A picture larger than the page comes in at the page's size.
            const double fit = std::min({1.0, layout->width() / std::max(1.0f, item->width()),
                                         layout->height() / std::max(1.0f, item->height())});
            // One factor for both sides keeps the proportions. A picture of 1200 by 1000 on a page
            // of 600 by 800 gives min(1, 0.5, 0.8) = 0.5 and comes in at 600 by 500. The 1.0 keeps
            // small pictures from growing, and the floor of 1 on the divisors avoids dividing by
            // zero.
            item->setWidth(float(item->width() * fit));
            item->setHeight(float(item->height() * fit));
        }
        const QPointF where = centreInView(*layout, centre);
        item->setCenterX(float(where.x()));
        item->setCenterY(float(where.y()));
    }
    m_document.setSelectedDisplayItems({item});
    focusPageView();
    return item;
}

// Callers open the undo step before calling, so that insertion and joining the layout belong to
// it. An empty list means that nothing was made. Elements come back set up, but without their
// final position.
QList<DisplayItem *> ElementCreation::makeElements(ElementType type, CalendarLayout &layout)
{
    OVManagedObjectContext *context = m_document.managedObjectContext();
    // The element class appears only in the return type and cannot be deduced, hence the explicit
    // operator() calls below. The new object joins the layout here, before its setup runs.
    const auto insert = [&]<class Element>(const QString &entity,
                                           CalendarLayout::PageScope scope = CalendarLayout::PageScope::AllPages)
        -> Element * {
        auto *item = context->insertNewObject<Element>(entity);
        if (item)
            layout.addDisplayItemsObject(item, scope);
        return item;
    };
    switch (type) {
    case ElementType::EventElement: {
        // An event box belongs to the page it was put on.
        auto *box = insert.operator()<EventDisplay>(EventDisplayEntity, CalendarLayout::PageScope::CurrentPage);
        if (!box)
            return {};
        setUpQuietly(*box, [box] { box->setupAfterInsert(); });
        return {box};
    }
    case ElementType::MonthGrid:
    case ElementType::WeekGrid:
    case ElementType::DayGrid: {
        const QString entity = type == ElementType::MonthGrid  ? MonthGridEntity
                               : type == ElementType::WeekGrid ? WeekGridEntity
                                                               : DayGridEntity;
        DisplayItem *grid = insert.operator()<DisplayItem>(entity);
        if (!grid)
            return {};
        setUpQuietly(*grid, [grid] { grid->setupAfterInsert(); });
        return {grid};
    }
    case ElementType::MiniCalendars: {
        QList<DisplayItem *> pair;
        // The month before is made first, so addBareElement places it on the left and returns it.
        // If the second insertion fails, the first is still returned and gets centred like a
        // single element.
        for (const MiniCalendarSide &side : MiniCalendarSides) {
            auto *mini = insert.operator()<MonthGrid>(MonthGridEntity);
            if (!mini)
                return pair;
            setUpQuietly(*mini, [mini] { mini->miniCalendarSetupAfterInsert(); });
            // Offset, alignment and flags differ between the two sides, so they are set after the
            // common mini calendar setup, which could otherwise overwrite them.
            mini->setStartOffset(side.startOffset);
            mini->setTextAlignment(side.titleAlignment);
            if (DisplayStyle *title = mini->masterTitleDisplayStyle()) {
                // The title's style is an object with undo registration of its own, apart from the
                // element's, so it is silenced separately while its fill is turned.
                const NestingCounter::Scope noOwnUndo = title->suppressingCustomUndoReg();
                title->setFillAngle(side.titleFillAngle);
            }
            mini->setAutoresizeFlags(side.autoresizeFlags);
            pair.append(mini);
        }
        return pair;
    }
    case ElementType::Note:
    case ElementType::Picture: {
        // Notes and pictures are about the page they were put on.
        auto *note = insert.operator()<Note>(NoteDisplayEntity, CalendarLayout::PageScope::CurrentPage);
        if (!note)
            return {};
        if (type == ElementType::Picture)
            setUpQuietly(*note, [note] { note->pictureElementSetupAfterInsert(); });
        else
            setUpQuietly(*note, [note] { note->setupAfterInsert(); });
        return {note};
    }
    default:
        return {};
    }
}

// With a page of 600 by 800 and a view showing y from 400 to 1000, the part in view runs from 400
// to 800 and the centre is (300, 600). Without a window, or with the page scrolled out of view,
// the whole page counts. A given point is taken as it is, even outside the page.
QPointF ElementCreation::centreInView(const CalendarLayout &layout, QPointF asked) const
{
    if (isPointGiven(asked))
        return asked;
    const QRectF page(0, 0, layout.width(), layout.height());
    const DocumentWindowServices *window = m_document.windowServices();
    const QRectF inView = window ? window->visibleRect().intersected(page) : page;
    return (inView.isEmpty() ? page : inView).center();
}

bool ElementCreation::shouldAddCalendarElementOfType(ElementType type)
{
    // These two branches only log. Week and day grids have no warning, so they are allowed just
    // below.
    if (type == ElementType::WeekGrid)
        qCDebug(documentLog) << "CalendarDocument::shouldAddCalendarElement WeekGridDisplayItemType went unhandled";
    else if (type == ElementType::DayGrid)
        qCDebug(documentLog) << "CalendarDocument::shouldAddCalendarElement DayGridDisplayItemType went unhandled";
    const std::optional<SecondElementWarning> warning = warningForSecond(type);
    if (!warning)
        return true;
    const QList<DisplayItem *> existing = currentlyDisplayedElementsOfType(type).value_or(QList<DisplayItem *>());
    if (existing.isEmpty())
        return true;
    focusPageView();
    // So that the user sees what is already there while deciding.
    m_document.setSelectedDisplayItems(existing);
    AlertRequest request;
    request.messageText = ovString(warning->title);
    request.informativeText = ovString(warning->message);
    // OK must stay the first button, since the answer is compared with AlertAnswer::First; any
    // other answer refuses the element.
    request.buttons = {ovString("OK"), ovString("Cancel")};
    return Prompter::current().runAlert(request) == AlertAnswer::First;
}

// Nothing at all and an empty list differ: nullopt is for a kind that cannot be told apart on the
// page, an empty list for a known kind with no element there, or no layout.
std::optional<QList<DisplayItem *>> ElementCreation::currentlyDisplayedElementsOfType(ElementType type) const
{
    switch (type) {
    case ElementType::MonthGrid:
    case ElementType::MiniCalendars:
    case ElementType::Note:
    case ElementType::Picture:
        break;
    default:
        qCDebug(documentLog) << "CalendarDocument::currentlyDisplayedElementsOfType -- type" << int(type)
                             << "is not currently handled";
        return std::nullopt;
    }
    const CalendarLayout *layout = m_document.currentLayout();
    QList<DisplayItem *> found;
    if (!layout)
        return found;
    for (DisplayItem *item : layout->displayItemsOnPage(layout->currentPage())) {
        if (isElementOfType(*item, type))
            found.append(item);
    }
    return found;
}

// Does nothing for a document without a window, so the creation commands work there too.
void ElementCreation::focusPageView()
{
    if (DocumentWindowServices *window = m_document.windowServices())
        window->focusPageView();
}
