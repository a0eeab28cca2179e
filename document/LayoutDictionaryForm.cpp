#include "document/LayoutDictionaryForm.h"

#include "document/CalendarLayout.h"
#include "document/DocumentConstants.h"
#include "document/DocumentLogging.h"
#include "document/LayoutDictionaryCheck.h"
#include "document/LayoutIntervalPage.h"
#include "elements/items/DisplayItem.h"
#include "elements/items/ItemConstants.h"
#include "elements/items/UndoableEdit.h"
#include "grids/GridDayLayoutSets.h"
#include "model/Calendar.h"
#include "model/CalendarImage.h"
#include "model/ModelConstants.h"
#include "platform/archive/Archive.h"
#include "platform/info/ApplicationInfo.h"
#include "platform/store/ManagedObjectContext.h"

namespace {

const char *const ApplyLayoutTemplateActionName = "ApplyLayoutTemplateActionName";

// The problem, logged under the operation's name.
QString refused(const char *operation, const QString &problem)
{
    if (!problem.isEmpty())
        qCWarning(documentLog, "CalendarLayout::%s: refused a layout dictionary: %s", operation, qPrintable(problem));
    return problem;
}

// A new element of the entity the form names, set from it.
DisplayItem *insertElement(CalendarLayout &layout, const QVariantMap &form)
{
    return layout.managedObjectContext()->insertNewObject<DisplayItem>(form.value(EntityNameKey).toString());
}

void takeLockedState(DisplayItem &item, const QVariantMap &form)
{
    if (form.contains(LockedStateKey))
        item.setLocked(form.value(LockedStateKey).toBool());
}

} // namespace

std::optional<QVariantMap> LayoutDictionaryForm::elementDictionary(const DisplayItem &item,
                                                                   LayoutDictionaryPurpose purpose)
{
    QVariantMap form = item.dictionaryRepresentation();
    // An event box has no form: it belongs to its event, not to the design.
    if (form.isEmpty())
        return std::nullopt;
    form.insert(EntityNameKey, item.entity()->name());
    form.insert(LockedStateKey, item.locked());
    if (purpose == LayoutDictionaryPurpose::Template) {
        QVariantMap relationships = form.value(RelationshipsKey).toMap();
        for (GridCellKind kind : AllGridCellKinds)
            relationships.remove(GridDayLayoutSets::layoutsKey(kind));
        form.insert(RelationshipsKey, relationships);
    }
    return form;
}

QVariantMap LayoutDictionaryForm::dictionary(const CalendarLayout &layout, LayoutDictionaryPurpose purpose)
{
    QVariantMap appearances;
    if (const Calendar *calendar = layout.calendar()) {
        if (const QByteArray timed = calendar->defaultTimedEventAppearanceData(); !timed.isEmpty())
            appearances.insert(TimedEventAppearanceDataKey, timed);
        if (const QByteArray allDay = calendar->defaultAllDayEventAppearanceData(); !allDay.isEmpty())
            appearances.insert(AllDayEventAppearanceDataKey, allDay);
    }
    QVariantList elements;
    if (const LayoutIntervalPage *page = layout.currentIntervalPage()) {
        for (const DisplayItem *item : page->arrangedDisplayItems()) {
            if (std::optional<QVariantMap> form = elementDictionary(*item, purpose))
                elements.append(*form);
        }
    }
    QVariantMap relationships{{DisplayItemsKey, elements}};
    if (CalendarImage *picture = layout.backgroundImage(); picture && !picture->name().isEmpty())
        relationships.insert(BackgroundImageKey, picture->dictionaryRepresentation());
    return {{EntityNameKey, CalendarLayoutEntity},
            {CreatorVersionKey, ApplicationInfo::infoValue(OVVersionString)},
            {InternalKey, layout.storedValues(AttributeUse::Copied)},
            {EventAppearancesKey, appearances},
            {RelationshipsKey, relationships}};
}

QString LayoutDictionaryForm::read(CalendarLayout &layout, const QVariantMap &dictionary)
{
    if (const QString problem = LayoutDictionaryCheck::problem(dictionary, *layout.managedObjectContext());
        !problem.isEmpty())
        return refused("setFromDictionaryRepresentation", problem);
    const UndoableEdit edit(layout, ApplyLayoutTemplateActionName);
    layout.calcLayoutPageCount();
    layout.takeDictionaryValues(dictionary.value(InternalKey).toMap(), AttributeUse::Copied);
    if (!dictionary.contains(RelationshipsKey))
        return {};
    const QVariantMap relationships = dictionary.value(RelationshipsKey).toMap();
    for (const QVariant &entry : relationships.value(DisplayItemsKey).toList()) {
        const QVariantMap form = entry.toMap();
        DisplayItem *item = insertElement(layout, form);
        if (!item)
            continue;
        const QList<LayoutIntervalPage *> pages = layout.layoutPages();
        if (item->isCopiedOntoNewPages() && !form.value(ShowOnAllPagesKey).toBool() && !pages.isEmpty()) {
            // A note of one page is a note of each page: every page its own.
            for (qsizetype i = 0; i < pages.size(); ++i) {
                DisplayItem *copy = i == 0 ? item : insertElement(layout, form);
                layout.addDisplayItemsObject(copy);
                copy->setFromDictionaryRepresentation(form);
                pages[i]->addDisplayItemsObject(copy);
                takeLockedState(*copy, form);
            }
            continue;
        }
        layout.addDisplayItemsObject(item, CalendarLayout::PageScope::AllPages);
        item->setFromDictionaryRepresentation(form);
        takeLockedState(*item, form);
        item->postPageChange();
    }
    if (relationships.contains(BackgroundImageKey)) {
        CalendarImage *picture = layout.backgroundImage();
        if (!picture) {
            picture = layout.managedObjectContext()->insertNewObject<CalendarImage>(CalendarImageEntity);
            layout.setBackgroundImage(picture);
        }
        picture->setFromDictionaryRepresentation(relationships.value(BackgroundImageKey).toMap());
    }
    return {};
}

QString LayoutDictionaryForm::paperProblem(const CalendarLayout &layout, const QVariantMap &dictionary)
{
    if (!dictionary.contains(PrintInfoDataKey))
        return {};
    const PrintInfo theirs = Archive::decode(dictionary.value(PrintInfoDataKey).toByteArray())->value<PrintInfo>();
    const PrintInfo ours = layout.effectivePrintInfo();
    if (theirs.paperName() == ours.paperName() && theirs.paperSize() == ours.paperSize())
        return {};
    return QStringLiteral("it was made for %1 paper, the page is %2").arg(theirs.paperName(), ours.paperName());
}

QString LayoutDictionaryForm::applyToCurrentPage(CalendarLayout &layout, const QVariantMap &dictionary)
{
    if (const QString problem = LayoutDictionaryCheck::problem(dictionary, *layout.managedObjectContext());
        !problem.isEmpty())
        return refused("applyDictionaryRepToCurrentPage", problem);
    if (!dictionary.contains(RelationshipsKey))
        return {};
    if (const QString problem = paperProblem(layout, dictionary); !problem.isEmpty())
        return refused("applyDictionaryRepToCurrentPage", problem);
    const UndoableEdit edit(layout, ApplyLayoutTemplateActionName);
    if (const LayoutIntervalPage *page = layout.currentIntervalPage()) {
        // A copy: each removal changes the page's order.
        const QList<DisplayItem *> onPage = page->arrangedDisplayItems();
        for (DisplayItem *item : onPage)
            layout.removeDisplayItemsObject(item, CalendarLayout::PageScope::CurrentPage);
    }
    for (const QVariant &entry : dictionary.value(RelationshipsKey).toMap().value(DisplayItemsKey).toList()) {
        const QVariantMap form = entry.toMap();
        DisplayItem *item = insertElement(layout, form);
        if (!item)
            continue;
        item->setFromDictionaryRepresentation(form);
        layout.addDisplayItemsObject(item, item->isCopiedOntoNewPages() ? CalendarLayout::PageScope::CurrentPage
                                                                        : CalendarLayout::PageScope::AllPages);
    }
    return {};
}
