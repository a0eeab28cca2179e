/*
 * Turns a chosen template entry into changes on the document's calendar. apply() reads the
 * template's file whole, builds the layout dictionary and has it checked before it opens the undo
 * step, then fills either a newly inserted layout or the current one. For the current layout it
 * also sets the calendar's dates, takes over the template's event looks and settles the page size
 * against the document's paper. Problems come back as text, and an empty string means success.
 */
#include "document/templates/TemplateApplication.h"

#include "document/CalendarDocument.h"
#include "document/CalendarLayout.h"
#include "document/CalendarLayoutArrayController.h"
#include "document/DocumentConstants.h"
#include "document/LayoutDictionaryCheck.h"
#include "document/printing/LayoutPaperMatch.h"
#include "document/printing/PaperDescriptions.h"
#include "document/templates/TemplateConstants.h"
#include "document/templates/TemplateFile.h"
#include "elements/items/UndoableEdit.h"
#include "model/Calendar.h"
#include "model/ModelConstants.h"
#include "model/OVManagedObjectContext.h"
#include "platform/prompt/Prompter.h"
#include "platform/settings/UserSettings.h"
#include "platform/strings/StringFormat.h"

TemplateApplication::TemplateApplication(CalendarDocument &document, QWidget *window)
    : m_document(document)
    , m_window(window)
{
}

// The dictionary that apply() checks and fills the layout from; the caller's entry stays as it
// was, since the changes are made to a copy.
QVariantMap TemplateApplication::layoutDictionary(const QVariantMap &entry)
{
    QVariantMap dictionary = TemplateFile::layoutDictionary(entry);
    if (entry.value(BlankTemplateKey).toBool()) {
        // The blank template is a plain monthly layout that keeps its name.
        dictionary.insert(EntityNameKey, CalendarLayoutEntity);
        // toMap() gives a copy, so the shortened map has to be inserted again for the removal to
        // count.
        QVariantMap internal = dictionary.value(InternalKey).toMap();
        internal.remove(CalendarLayout::keys().title.name());
        dictionary.insert(InternalKey, internal);
    }
    return dictionary;
}

QString TemplateApplication::apply(const QVariantMap &listed, TemplateTarget target, const Dates &dates)
{
    Calendar *calendar = m_document.calendar();
    if (!calendar)
        return QStringLiteral("the document has no calendar");
    // The library lists what it shows of a template; used, it is read whole.
    const TemplateFile::Contents whole = TemplateFile::readListed(listed);
    if (!whole.problem.isEmpty())
        return whole.problem;
    const QVariantMap &entry = whole.dictionary;
    const QVariantMap dictionary = layoutDictionary(entry);
    // Checked before the undo step opens, so a refused dictionary leaves neither a change nor an
    // undo entry.
    if (QString problem = LayoutDictionaryCheck::problem(dictionary, *m_document.managedObjectContext());
        !problem.isEmpty())
        return problem;

    // Lives until apply() returns, so the inserted layout or new dates, the contents, the locks,
    // the size and the title all belong to one step.
    const UndoableEdit step(*calendar, target == TemplateTarget::NewLayout ? "AddLayoutFromTemplateActionName"
                                                                           : "ApplyLayoutTemplateActionName");
    if (target == TemplateTarget::NewLayout) {
        m_document.layoutsController()->insert();
    } else {
        calendar->setStartDate(dates.start);
        calendar->setEndDate(dates.end);
    }
    // Both targets continue through the current layout, so insert() must have made the new layout
    // current. The cast gives null when there is none or when it is of another kind.
    auto *layout = dynamic_cast<CalendarLayout *>(calendar->currentLayout());
    if (!layout)
        return QStringLiteral("the calendar has no current layout");
    if (QString problem = layout->setFromDictionaryRepresentation(dictionary); !problem.isEmpty())
        return problem;
    if (target == TemplateTarget::CurrentLayout)
        takeEventAppearances(entry);
    // Comes after the layout is filled, because the template's elements must be there to be
    // locked.
    if (UserSettings::standard().boolForKey(OVLockNewElementsFromTemplate))
        layout->setLockForAllItemsAfterTemplateCreation(true);
    // A new layout is not asked about and keeps the page size the template gives it.
    if (target == TemplateTarget::CurrentLayout)
        setupSizeOfCurrentLayoutWhenNewFromTemplate(*layout);
    if (!entry.value(BlankTemplateKey).toBool())
        layout->setTitle(entry.value(TemplateTitleKey).toString());
    return {};
}

void TemplateApplication::takeEventAppearances(const QVariantMap &entry)
{
    // The looks come from the template entry itself, not from the layout dictionary. The two are
    // independent: where a key is absent, the calendar keeps its default, instead of having it
    // replaced by empty data.
    const QVariantMap appearances = entry.value(EventAppearancesKey).toMap();
    Calendar *calendar = m_document.calendar();
    if (appearances.contains(TimedEventAppearanceDataKey))
        calendar->setDefaultTimedEventAppearanceData(appearances.value(TimedEventAppearanceDataKey).toByteArray(),
                                                     AppearanceDefaultScope::DocumentOnly);
    if (appearances.contains(AllDayEventAppearanceDataKey))
        calendar->setDefaultAllDayEventAppearanceData(appearances.value(AllDayEventAppearanceDataKey).toByteArray(),
                                                      AppearanceDefaultScope::DocumentOnly);
}

void TemplateApplication::setupSizeOfCurrentLayoutWhenNewFromTemplate(CalendarLayout &layout)
{
    // The paper turned the way the template's page is: a landscape page
    // fitted to upright paper would be squeezed to a third of its height.
    const PrintInfo documentPaper = m_document.printInfo();
    // A square page counts as upright.
    const bool landscapePage = layout.width() > layout.height();
    const QSize upright = LayoutPaperMatch::paperFit(documentPaper).pageSize();
    // The paper is turned when its direction differs from the page's. A 792 x 612 page on 612 x
    // 792 paper gives true against false, so the paper becomes landscape; if both are wider than
    // high, the document's paper is used as it is.
    const PrintInfo printInfo = landscapePage == (upright.width() > upright.height())
        ? documentPaper
        : documentPaper.withOrientation(landscapePage ? QPageLayout::Landscape : QPageLayout::Portrait);
    // What a sheet holds at the scale the pages print at.
    const LayoutPaperMatch::Fit fit = LayoutPaperMatch::printedFit(printInfo);
    const QSize paper = fit.pageSize();
    // Whole points are compared, so a fraction of a point in the layout's size does not by itself
    // raise the question.
    const QSize size(int(layout.width()), int(layout.height()));
    if (paper.isEmpty())
        return;
    if (size == paper) {
        // A page of the paper turned the other way up prints on it that way up.
        if (printInfo.pageLayout().orientation() != documentPaper.pageLayout().orientation())
            layout.setPrintInfo(printInfo);
        return;
    }
    AlertRequest alert;
    alert.messageText = ovString(MismatchedTemplateSizeTitle);
    alert.informativeText = stringWithFormat(ovString(MismatchedTemplateSizeMsg),
                                             {paperSizeDescriptionWithSize(QSizeF(layout.width(), layout.height())),
                                              paperSizeDescriptionWithSize(fit.size)});
    // The order matters: the check below takes the first button as consent to resize. With another
    // answer the layout keeps its size, margins and print settings.
    alert.buttons = {ovString(UseCalendarSize), ovString(UseTemplateSize)};
    alert.window = m_window;
    if (Prompter::current().runAlert(alert) != AlertAnswer::First)
        return;
    // Size, margins and print settings all come from the same, possibly turned, paper. Changing
    // one without the others would leave the page and its printing at odds.
    layout.setWidth(paper.width());
    layout.setHeight(paper.height());
    layout.setLeftMargin(fit.margins.left());
    layout.setRightMargin(fit.margins.right());
    layout.setTopMargin(fit.margins.top());
    layout.setBottomMargin(fit.margins.bottom());
    layout.setPrintInfo(printInfo);
    layout.needsDisplay();
}
