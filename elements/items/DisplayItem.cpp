#include "elements/items/DisplayItem.h"

#include "elements/ElementsLogging.h"
#include "elements/items/ElementAutoresize.h"
#include "elements/items/ElementLayoutServices.h"
#include "elements/items/ItemConstants.h"
#include "graphics/ColorAdditions.h"
#include "graphics/ShapePaths.h"
#include "model/Calendar.h"
#include "model/CalendarImage.h"
#include "model/ModelConstants.h"
#include "platform/notify/NotificationCenter.h"
#include "platform/store/ManagedObjectContext.h"
#include "platform/values/VariantKinds.h"

#include <QSet>
#include <QUuid>

#include <cmath>

namespace {

const QString CalendarLayoutKey = QStringLiteral("calendarLayout");
const QString LayoutIntervalPagesKey = QStringLiteral("layoutIntervalPages");
const QString BackgroundImageKey = QStringLiteral("backgroundImage");
const QString BasePointKeyPrefix = QStringLiteral("basePoint");

bool isNumber(const QVariant &value)
{
    return isIntegerVariant(value) || isRealVariant(value);
}

// Opaque unless a number says otherwise; hundredths, halves away from zero.
QVariant validatedAlpha(const QVariant &value)
{
    if (!isNumber(value))
        return 1.0f;
    return float(std::round(value.toDouble() * 100.0) / 100.0);
}

// Each direction keeps at least one flexible part: its trailing margin.
QVariant validatedAutoresizeFlags(const QVariant &value)
{
    if (!isNumber(value))
        return value;
    qint64 flags = value.toLongLong();
    if ((flags & DisplayItem::HorizontalAutoresizeMask) == 0)
        flags |= DisplayItem::RightMarginFlexible;
    if ((flags & DisplayItem::VerticalAutoresizeMask) == 0)
        flags |= DisplayItem::BottomMarginFlexible;
    return flags == value.toLongLong() ? value : QVariant(int(flags));
}

} // namespace

bool DisplayItem::s_isCachedDrawing = true;

DisplayItem::DisplayItem() = default;

DisplayItem::~DisplayItem() = default;

const DisplayItem::Attributes &DisplayItem::keys()
{
    static const Attributes table;
    return table;
}

const QStringList &DisplayItem::copyKeys()
{
    static const QStringList list = keys().copyKeys();
    return list;
}

const QStringList &DisplayItem::appearanceCopyKeys()
{
    static const QStringList list = keys().appearanceKeys();
    return list;
}

bool DisplayItem::isCopyKey(const QString &key)
{
    // Asked on every change of every element.
    static const QSet<QString> set(copyKeys().cbegin(), copyKeys().cend());
    return set.contains(key);
}

float DisplayItem::runtimeCornerRadiusForRect(const QRectF &rect) const
{
    return float(limitedCornerRadius(rect.size(), cornerRadius()));
}

// Validation and undo ------------------------------------------------------------

bool DisplayItem::validateValueForKey(QVariant &value, const QString &key)
{
    const Attributes &attributes = keys();
    if (key == attributes.alpha.name()) {
        value = validatedAlpha(value);
    } else if (key == attributes.autoresizeFlags.name()) {
        value = validatedAutoresizeFlags(value);
    } else if (key == attributes.fillMode.name() && value.isValid()) {
        if (!isIntegerVariant(value) || value.toLongLong() < NoFill || value.toLongLong() > GradientFill)
            return false;
    } else if ((key == attributes.width.name() || key == attributes.height.name()) && !value.isValid()) {
        value = 200.0f;
    } else if (key == attributes.rotation.name() && value.isValid()) {
        if (!isNumber(value))
            return false;
        if (value.toDouble() >= 360)
            value = 0.0f;
    }
    return OVManagedObject::validateValueForKey(value, key);
}

bool DisplayItem::registersOwnUndo() const
{
    return OVManagedObject::registersOwnUndo() && !m_inSetFromDictRep;
}

// Title ------------------------------------------------------------------------------

void DisplayItem::setTitleAttributedString(const AttributedString &title)
{
    AttributedString kept = title;
    kept.removeAttribute(NSOriginalFontAttributeName);
    setUndoably(keys().titleAttributedString, kept);
}

CalendarDate DisplayItem::titleCalendarDate() const
{
    const ElementLayoutServices *layout = calendarLayout();
    return layout ? layout->currentPageStartDate() : CalendarDate();
}

void DisplayItem::calendarLayoutCurrentPageStartDateChanged()
{
    if (titleContainsDateTokens())
        needsDisplay();
}

// Position and size -----------------------------------------------------------------

QVariant DisplayItem::valueForKey(const QString &key) const
{
    if (const std::optional<QVariant> placed = m_placement.valueForKey(key))
        return *placed;
    return OVManagedObject::valueForKey(key);
}

void DisplayItem::autoResizeWidthWithLayoutPriorWidth(float priorWidth, float newWidth)
{
    ElementAutoresize(*this).follow(Qt::Horizontal, priorWidth, newWidth);
}

void DisplayItem::autoResizeHeightWithLayoutPriorHeight(float priorHeight, float newHeight)
{
    ElementAutoresize(*this).follow(Qt::Vertical, priorHeight, newHeight);
}

// Links ------------------------------------------------------------------------------

ElementLayoutServices *DisplayItem::calendarLayout() const
{
    return dynamic_cast<ElementLayoutServices *>(objectForKey(CalendarLayoutKey));
}

void DisplayItem::setCalendarLayout(ManagedObject *layout)
{
    setObjectForKey(layout, CalendarLayoutKey);
}

Calendar *DisplayItem::calendar() const
{
    const ElementLayoutServices *layout = calendarLayout();
    return layout ? layout->calendar() : nullptr;
}

CalendarDocumentServices *DisplayItem::calendarDocument() const
{
    const Calendar *owner = calendar();
    return owner ? owner->document() : nullptr;
}

QList<ManagedObject *> DisplayItem::layoutPages() const
{
    return objectsForKey(LayoutIntervalPagesKey).toList();
}

void DisplayItem::addLayoutIntervalPagesObject(ManagedObject *page)
{
    addObjectForKey(page, LayoutIntervalPagesKey);
}

void DisplayItem::removeLayoutIntervalPagesObject(ManagedObject *page)
{
    removeObjectForKey(page, LayoutIntervalPagesKey);
}

bool DisplayItem::isShowingOnAllLayoutPages() const
{
    const ElementLayoutServices *layout = calendarLayout();
    return layout && layout->isDisplayItemShowingOnAllPages(this);
}

CalendarImage *DisplayItem::backgroundImage() const
{
    return dynamic_cast<CalendarImage *>(objectForKey(BackgroundImageKey));
}

void DisplayItem::setBackgroundImage(CalendarImage *image)
{
    setObjectForKey(image, BackgroundImageKey);
}

ElementPoint DisplayItem::convertPointFromLayout(const PagePoint &point) const
{
    const ElementLayoutServices *layout = calendarLayout();
    const QPointF page = layout ? layout->convertFromScaledPoint(point.toPointF()) : point.toPointF();
    return ElementPoint(m_geometry.displayTransform().inverted().map(page));
}

PagePoint DisplayItem::convertPointToLayout(const ElementPoint &point) const
{
    const QPointF page = m_geometry.displayTransform().map(point.toPointF());
    const ElementLayoutServices *layout = calendarLayout();
    return PagePoint(layout ? layout->convertToScaledPoint(page) : page);
}

// Events and the event clipboard --------------------------------------------------------

bool DisplayItem::isCalendarViewFocused() const
{
    const Calendar *owner = calendar();
    return owner && owner->isCalendarViewFocused();
}

bool DisplayItem::isEventSelected(const ManagedObject *event) const
{
    const Calendar *owner = calendar();
    return owner && owner->isEventSelected(event);
}

bool DisplayItem::isOnlyEventSelected(const ManagedObject *event) const
{
    const Calendar *owner = calendar();
    return owner && owner->isOnlyEventSelected(event);
}

void DisplayItem::selectEvent(ManagedObject *event, SelectionChange change)
{
    if (Calendar *owner = calendar())
        owner->selectEvent(event, change);
}

void DisplayItem::unselectEvent(ManagedObject *event)
{
    if (Calendar *owner = calendar())
        owner->unselectEvent(event);
}

void DisplayItem::focusUIForEvent()
{
    if (Calendar *owner = calendar())
        owner->focusUIForEvent();
}

void DisplayItem::copyEvents(const QList<ManagedObject *> &events, QMimeData *pasteboard)
{
    if (Calendar *owner = calendar())
        owner->copyEvents(events, pasteboard);
}

void DisplayItem::cutEvents(const QList<ManagedObject *> &events, QMimeData *pasteboard)
{
    if (Calendar *owner = calendar())
        owner->cutEvents(events, pasteboard);
}

QList<ManagedObject *> DisplayItem::pasteEventsOnDate(const CalendarDate &date, const QMimeData *pasteboard)
{
    Calendar *owner = calendar();
    return owner ? owner->pasteEventsOnDate(date, pasteboard) : QList<ManagedObject *>();
}

void DisplayItem::deleteEvents(const QList<ManagedObject *> &events)
{
    if (Calendar *owner = calendar())
        owner->deleteEvents(events);
}

bool DisplayItem::canPasteEventsFromPasteboard(const QMimeData *pasteboard) const
{
    const Calendar *owner = calendar();
    return owner && owner->canPasteEventsFromPasteboard(pasteboard);
}

// Drags and the picture ----------------------------------------------------------------------

void DisplayItem::dragEnteredWithObject(const ExternalDrag &)
{
    m_drawing.setHandlingExternalDrag(true);
}

void DisplayItem::dragExited()
{
    m_drawing.setHandlingExternalDrag(false);
}

void DisplayItem::performDragWithObject(const ExternalDrag &drag)
{
    if (drag.type == DragObjectType::ImageFilePath && drag.object.typeId() == QMetaType::QString) {
        NotificationCenter::defaultCenter().post(DisplayItemWantsSelectedNotification, static_cast<ManagedObject *>(this));
        changePicture(drag.object.toString());
    }
    concludeDrag();
}

void DisplayItem::concludeDrag()
{
    m_drawing.setHandlingExternalDrag(false);
}

void DisplayItem::changePicture(const QString &path)
{
    if (CalendarImage *picture = backgroundImage())
        picture->setImageWithPath(path);
}

bool DisplayItem::canSizeToPicture() const
{
    const CalendarImage *picture = backgroundImage();
    return picture && picture->picture();
}

void DisplayItem::sizeToPicture()
{
    if (!canSizeToPicture())
        return;
    const QSizeF size = backgroundImage()->nativeImageSize();
    setWidth(float(size.width()));
    setHeight(float(size.height()));
}

// Lifecycle -------------------------------------------------------------------------

void DisplayItem::awakeFromInsert()
{
    OVManagedObject::awakeFromInsert();
    setPrimitiveValue(keys().guid, QUuid::createUuid().toString(QUuid::WithoutBraces));
}

void DisplayItem::awakeFromFetch()
{
    OVManagedObject::awakeFromFetch();
    m_redraw.setAboutToRevert(false);
    m_inSetFromDictRep = false;
    calcVisPoints();
}

void DisplayItem::willTurnIntoFault()
{
    OVManagedObject::willTurnIntoFault();
    if (m_titleEditing.isEditingTitle())
        m_titleEditing.endFieldEditor();
}

void DisplayItem::setupAfterInsert()
{
    {
        const NestingCounter::Scope noOutline = m_geometry.suppressingPathGen();
        if (!backgroundImage())
            setBackgroundImage(managedObjectContext()->insertNewObject<CalendarImage>(CalendarImageEntity));
        // Corners on half points, where a one-point stroke is sharp.
        m_geometry.setBasePoint(QPointF(10.5, 10.5), 0);
        m_geometry.setBasePoint(QPointF(110.5, 10.5), 2);
        m_geometry.setBasePoint(QPointF(110.5, 110.5), 4);
        m_geometry.setBasePoint(QPointF(10.5, 110.5), 6);
        const AttributedString title = defaultAttributedTitle();
        if (!title.isEmpty())
            setTitleAttributedString(title);
        m_redraw.markCacheStale();
        m_redraw.setAboutToRevert(false);
        m_inSetFromDictRep = false;
    }
    calcVisPoints();
}

void DisplayItem::setupAppearanceAfterInsert()
{
    qCWarning(elementsLog, "DisplayItem subclass %s is not handling setupAppearanceAfterInsert method.",
              qPrintable(entity()->name()));
}

// Looks ----------------------------------------------------------------------------------

void DisplayItem::setFactoryAppearance()
{
    const QColor gray = QColor::fromRgbF(0.5f, 0.5f, 0.5f);
    setFillColor(brighterColorByAmount(gray, 0.2));
    setFrameColor(brighterColorByAmount(gray, -0.1));
}

void DisplayItem::restoreToDefaultAppearance()
{
    qCWarning(elementsLog, "DisplayItem subclass %s is not handling restoreToDefaultAppearance method.",
              qPrintable(entity()->name()));
}

// Changes -------------------------------------------------------------------------------

void DisplayItem::didChangeValueForKey(const QString &key)
{
    m_titleEditing.checkEndEditForChangedKey(key);
    OVManagedObject::didChangeValueForKey(key);
    if (!isUndoingOrRedoing()) {
        calcVisPoints();
        // An edit let run through a move follows the element.
        if (key.startsWith(BasePointKeyPrefix))
            m_titleEditing.syncFieldEditorShape();
        needsDisplay();
        return;
    }
    // Undo replays many changes: only those that move the element move its
    // points, and the page is drawn once the whole step is back.
    if (key.startsWith(BasePointKeyPrefix) || key == keys().rotation.name())
        calcVisPoints();
    if (!m_redraw.isOnlyMoving())
        m_redraw.markCacheStale();
}

void DisplayItem::didChangeValueForKey(const QString &key, KeyChangeKind kind, const QList<ManagedObject *> &objects)
{
    m_titleEditing.checkEndEditForChangedKey(key);
    OVManagedObject::didChangeValueForKey(key, kind, objects);
    if (!isUndoingOrRedoing()) {
        calcVisPoints();
        needsDisplay();
    }
}
