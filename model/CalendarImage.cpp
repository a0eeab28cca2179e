/*
 * Places a picture that the document's calendar stores by name, keeping here the name, mode,
 * offsets and scale, and asking the calendar for the pixels each time. Changes pass through
 * didChangeValueForKey, which marks the dictionary form stale, keeps a single owner, refits the
 * scale after a new name and asks the owners to redraw. The bits in m_runtimeFlags are shared by
 * these steps: while one is set, redraws are held back and changes register no undo of their own.
 * standardAwake must run after an insert or a fetch, since it resets that state and starts
 * listening for invalidated images.
 */
#include "model/CalendarImage.h"

#include "model/Calendar.h"
#include "model/CalendarImageOwner.h"
#include "model/DisplayStyle.h"
#include "model/Event.h"
#include "model/ModelConstants.h"
#include "model/OVManagedObjectContext.h"
#include "platform/archive/Archive.h"
#include "platform/files/SafeFileName.h"
#include "platform/notify/NotificationCenter.h"
#include "platform/prompt/PicturePanelRequest.h"
#include "platform/prompt/Prompter.h"

#include <QBuffer>

#include <algorithm>

namespace {

const QString DisplayItemKey = QStringLiteral("displayItem");
const QString DayDisplayStyleKey = QStringLiteral("dayDisplayStyle");
const QString CalendarLayoutKey = QStringLiteral("calendarLayout");
const QString ImageKey = QStringLiteral("image");
const QString ScaleEnabledKey = QStringLiteral("scaleEnabled");
// The key that is written; the older "imageData" is only read, and only when this one is absent.
const QString ImageDataKey = QStringLiteral("imageData2");
const QString LegacyImageDataKey = QStringLiteral("imageData");
const QString UnnamedPicture = QStringLiteral("Picture");

const QStringList &ownerKeys()
{
    static const QStringList keys{DisplayItemKey, DayDisplayStyleKey, CalendarLayoutKey};
    return keys;
}

// The picture in the dictionary form: PNG data, archived.
QVariant archivedImage(const QImage &image)
{
    // The PNG bytes are built in memory and then archived. A null image, or a failure in either
    // step, gives an invalid QVariant, which the caller takes as a sign to leave the key out.
    QByteArray png;
    QBuffer buffer(&png);
    if (image.isNull() || !buffer.open(QIODevice::WriteOnly) || !image.save(&buffer, "PNG"))
        return {};
    const std::optional<QByteArray> archived = Archive::encode(png);
    return archived ? QVariant(*archived) : QVariant();
}

// Undoes archivedImage. Both the archive and what it decodes to must be byte arrays, and the bytes
// must be PNG; anything else gives a null image.
QImage imageFromArchive(const QVariant &archived)
{
    if (archived.typeId() != QMetaType::QByteArray)
        return {};
    const std::optional<QVariant> png = Archive::decode(archived.toByteArray());
    if (!png || png->typeId() != QMetaType::QByteArray)
        return {};
    return QImage::fromData(png->toByteArray(), "PNG");
}

// Older forms kept the picture's own file data.
QImage imageFromLegacyData(const QVariant &data)
{
    // No format is named here, so Qt works it out from the data itself.
    return data.typeId() == QMetaType::QByteArray ? QImage::fromData(data.toByteArray()) : QImage();
}

} // namespace

bool CalendarImage::s_forceHighRezDrawing = false;

CalendarImage::CalendarImage() = default;

CalendarImage::~CalendarImage() = default;

const CalendarImage::Attributes &CalendarImage::keys()
{
    static const Attributes table;
    return table;
}

const QStringList &CalendarImage::copyKeys()
{
    static const QStringList keys = CalendarImage::keys().copyKeys();
    return keys;
}

// Attributes -------------------------------------------------------------------

int CalendarImage::imageMode() const
{
    // A picture read from a file without a mode is placed as a new one is.
    const QVariant &mode = primitiveValueForKey(keys().imageMode);
    return mode.isValid() ? mode.toInt() : 0;
}

void CalendarImage::setImageMode(int mode)
{
    // scaleEnabled has no stored value to announce itself, so its observers are told around the
    // mode change.
    willChangeValueForKey(ScaleEnabledKey);
    setUndoably(keys().imageMode, mode);
    didChangeValueForKey(ScaleEnabledKey);
}

bool CalendarImage::registersOwnUndo() const
{
    // The refit that follows a new name, and the values read from a dictionary, are consequences
    // of a larger step, so they register nothing while a flag is set.
    return OVManagedObject::registersOwnUndo() && m_runtimeFlags == 0;
}

QVariant CalendarImage::valueForKey(const QString &key) const
{
    // The picture is not among the stored values; it is looked up through the calendar, and a
    // missing one is answered as an invalid QVariant.
    if (key == ImageKey) {
        const QImage picture = image();
        return picture.isNull() ? QVariant() : QVariant(picture);
    }
    if (key == ScaleEnabledKey)
        return scaleEnabled();
    // Goes through imageMode() so that an unset mode reads as 0 here too.
    if (key == keys().imageMode.name())
        return imageMode();
    return OVManagedObject::valueForKey(key);
}

// Stores nothing and ignores its argument: it only announces the key, which also marks the
// dictionary form stale.
void CalendarImage::setScaleEnabled(bool)
{
    willChangeValueForKey(ScaleEnabledKey);
    didChangeValueForKey(ScaleEnabledKey);
}

// Owners ------------------------------------------------------------------------

ManagedObject *CalendarImage::displayItem() const { return objectForKey(DisplayItemKey); }
void CalendarImage::setDisplayItem(ManagedObject *item) { setObjectForKey(item, DisplayItemKey); }
DisplayStyle *CalendarImage::dayDisplayStyle() const { return dynamic_cast<DisplayStyle *>(objectForKey(DayDisplayStyleKey)); }
void CalendarImage::setDayDisplayStyle(DisplayStyle *style) { setObjectForKey(style, DayDisplayStyleKey); }
ManagedObject *CalendarImage::calendarLayout() const { return objectForKey(CalendarLayoutKey); }
void CalendarImage::setCalendarLayout(ManagedObject *layout) { setObjectForKey(layout, CalendarLayoutKey); }

Event *CalendarImage::event() const
{
    const DisplayStyle *style = dayDisplayStyle();
    return style ? style->event() : nullptr;
}

// Keeps at most one of the three owners. The early return matters because clearing an owner is a
// change of its key as well: a key that now holds null must not go on to clear the owner just set.
void CalendarImage::clearOtherOwners(const QString &ownerKey)
{
    // Either side of the relationship may have been set; this hook sees both.
    if (!objectForKey(ownerKey))
        return;
    for (const QString &other : ownerKeys())
        if (other != ownerKey)
            setObjectForKey(nullptr, other);
}

bool CalendarImage::belongsToScratchInspection() const
{
    // The inspectors' scratch copies live outside the document's context.
    return managedObjectContext() && !dynamic_cast<OVManagedObjectContext *>(managedObjectContext());
}

// The picture -------------------------------------------------------------------

Calendar *CalendarImage::calendar() const
{
    // Null outside a document context; the picture lookups below then answer with their empty
    // values.
    auto *context = dynamic_cast<OVManagedObjectContext *>(managedObjectContext());
    return context ? context->rootCalendar() : nullptr;
}

QImage CalendarImage::image() const
{
    Calendar *calendar = this->calendar();
    const QString name = this->name();
    if (!calendar || name.isEmpty())
        return {};
    return calendar->imageNamed(name, nullptr);
}

std::shared_ptr<const PictureSource> CalendarImage::picture() const
{
    Calendar *calendar = this->calendar();
    const QString name = this->name();
    return calendar && !name.isEmpty() ? calendar->pictureNamed(name) : nullptr;
}

QString CalendarImage::pictureProblem() const
{
    const Calendar *calendar = this->calendar();
    return calendar ? calendar->pictureProblem(name()) : QString();
}

// The image passed in is not kept. The call tells observers of "image" to read it again, as the
// pixels belong to the calendar.
void CalendarImage::setImage(const QImage &)
{
    willChangeValueForKey(ImageKey);
    didChangeValueForKey(ImageKey);
}

// The calendar takes the file and answers the name it is kept under. An empty name leaves the
// present picture in place; otherwise setName brings the refit and the redraw.
void CalendarImage::setImageWithPath(const QString &path)
{
    Calendar *calendar = this->calendar();
    const QString name = calendar ? calendar->addImageFile(path) : QString();
    if (!name.isEmpty())
        setName(name);
}

void CalendarImage::setPastedImage(const QImage &image)
{
    Calendar *calendar = this->calendar();
    const QString name = calendar ? calendar->addPastedImage(image, QString()) : QString();
    if (!name.isEmpty())
        setName(name);
}

void CalendarImage::invalidateImage()
{
    setImage(QImage());
    clearCache();
}

QRectF CalendarImage::imageRectInRect(const QRectF &rect) const
{
    // Needed because nativeImageSize() answers 100 by 100 for a missing picture, which would
    // otherwise yield a rectangle with nothing to draw in it.
    if (!picture())
        return {};
    return ::imageRectInRect(rect, nativeImageSize(), placement());
}

ImagePlacement CalendarImage::placement() const
{
    const ImagePlacement stored{imageMode(), QPointF(xOffset(), yOffset()), scale()};
    // A free placement without a positive scale has not been fitted yet. It is centred in the
    // event's box for this answer only and nothing is stored. Written as !(scale > 0), the test
    // also catches NaN.
    if (stored.mode == FreeMode && !(stored.scale > 0))
        if (const Event *owner = event())
            return centredInBox(owner->imageDrawSize(), nativeImageSize());
    return stored;
}

QSizeF CalendarImage::nativeImageSize() const
{
    const Calendar *calendar = this->calendar();
    if (calendar && !name().isEmpty()) {
        const QSizeF size = calendar->nativeSizeForImageNamed(name());
        if (size.width() > 0 && size.height() > 0)
            return size;
    }
    // A size that is never zero, so that callers can divide by it.
    return {100, 100};
}

std::optional<QString> CalendarImage::runOpenFilePanelForImages()
{
    const std::optional<QString> path = Prompter::current().runOpenPanel(picturePanelRequest());
    // An empty path counts as a cancelled panel.
    if (!path || path->isEmpty())
        return std::nullopt;
    return path;
}

bool CalendarImage::runOpenFilePanel()
{
    const std::optional<QString> path = runOpenFilePanelForImages();
    if (!path)
        return false;
    setImageWithPath(*path);
    return true;
}

void CalendarImage::documentImagesInvalidatedNotification(const Notification &notification)
{
    const Calendar *calendar = this->calendar();
    // The observer is registered for every sender, so notices from other calendars and about other
    // pictures arrive here and are dropped.
    if (calendar && notification.sender() == static_cast<const ManagedObject *>(calendar)
        && notification.userInfo().value(CalendarImageInvalidatedNotificationImageName).toString() == name())
        invalidateImage();
}

// Redraw and scale ---------------------------------------------------------------

void CalendarImage::didChangeValueForKey(const QString &key)
{
    OVManagedObject::didChangeValueForKey(key);
    m_changedSinceLastDictCache = true;
    if (ownerKeys().contains(key))
        clearOtherOwners(key);
    if (DisplayStyle *style = dayDisplayStyle(); style && copyKeys().contains(key))
        style->cImageValueChanged(key);
    if (!(m_runtimeFlags & ReadingDictionaryFlag) && key == keys().name.name() && !belongsToScratchInspection()) {
        // The flag keeps the changes made by the next two calls from each causing a redraw.
        // recalcScaleOnNameChange clears it at its end, so the check below then redraws once for
        // the whole change of name.
        m_runtimeFlags |= ApplyingNewNameFlag;
        invalidateImage();
        recalcScaleOnNameChange();
    }
    if (!m_inMakeCacheInRect && !m_inDrawHighRezInRect && m_runtimeFlags == 0)
        needsDisplay();
}

void CalendarImage::needsDisplay()
{
    // The cache goes even while a flag is set; only telling the owners waits until the flags are
    // clear.
    clearCache();
    if (m_runtimeFlags != 0)
        return;
    if (DisplayStyle *style = dayDisplayStyle())
        style->cImageNeedsDisplay(this);
    // Either owner may be null or of a type that cannot redraw; the cast skips both.
    for (ManagedObject *owner : {calendarLayout(), displayItem()})
        if (auto *redrawable = dynamic_cast<CalendarImageOwner *>(owner))
            redrawable->needsDisplay();
    if (Event *owner = event())
        owner->imageNeedsDisplay();
}

void CalendarImage::recalcScaleOnNameChange()
{
    if (m_runtimeFlags & ReadingDictionaryFlag)
        return;
    m_runtimeFlags |= ApplyingNewNameFlag;
    if (event()) {
        updateForEventDrawing();
    } else if (imageMode() == FreeMode && !m_lastDrawRect.isNull()) {
        const QSizeF size = picture() ? nativeImageSize() : QSizeF(0, 0);
        if (size.width() > m_lastDrawRect.width() || size.height() > m_lastDrawRect.height())
            setScale(float(std::min(m_lastDrawRect.width() / size.width(), m_lastDrawRect.height() / size.height())));
        else
            setScale(1.0f);
    }
    m_runtimeFlags &= ~quint32(ApplyingNewNameFlag);
}

void CalendarImage::updateForEventDrawing()
{
    Event *owner = event();
    if ((m_runtimeFlags & ReadingDictionaryFlag) || !owner)
        return;
    // Without pixels there is nothing to fit, so the placement goes back to no offset and scale 1.
    const ImagePlacement fitted =
        image().isNull() ? ImagePlacement{FreeMode, QPointF(0, 0), 1} : centredInBox(owner->imageDrawSize(), nativeImageSize());
    setScale(float(fitted.scale));
    setXOffset(float(fitted.offset.x()));
    setYOffset(float(fitted.offset.y()));
    setImageMode(FreeMode);
    // Told directly, because needsDisplay() stops before the owners while a name is being applied.
    owner->imageNeedsDisplay();
}

// Dictionary form ------------------------------------------------------------------

QVariantMap CalendarImage::dictionaryRepresentation()
{
    // An empty cache means there is none, so a picture without stored values is built anew on each
    // call.
    if (!m_changedSinceLastDictCache && !m_dictRepCache.isEmpty())
        return m_dictRepCache;
    const QVariantMap internal = storedValues(AttributeUse::Copied);
    const QImage picture = image();
    QVariantMap dictionary{{EntityNameKey, CalendarImageEntity}, {InternalKey, internal}};
    if (const QVariant archived = archivedImage(picture); archived.isValid())
        dictionary.insert(ImageDataKey, archived);
    if (Calendar *calendar = this->calendar())
        calendar->addCalendarImageForCopy(name(), picture);
    m_changedSinceLastDictCache = false;
    m_dictRepCache = internal.isEmpty() ? QVariantMap() : dictionary;
    return dictionary;
}

void CalendarImage::setFromDictionaryRepresentation(const QVariantMap &dictionary)
{
    // Keeps setName below from refitting and redrawing while the values are only partly read.
    m_runtimeFlags |= ReadingDictionaryFlag;
    const QVariant internal = dictionary.value(InternalKey);
    takeDictionaryValues(internal.toMap(), AttributeUse::Copied);

    const QString carried = name();
    if (!carried.isEmpty()) {
        Calendar *calendar = this->calendar();
        const QString pastedName = calendar ? calendar->calendarImageNameAfterPaste(carried) : QString();
        // The carried name came from outside; the one the paste gave is the document's own.
        const QString ownName = !pastedName.isEmpty() ? pastedName : safeFileNameComponent(carried, UnnamedPicture);
        if (ownName != carried)
            setName(ownName);
        // Comes after the name is settled, as picture() looks it up by name. The carried pixels
        // are used only when the document has no picture under that name.
        if (calendar && !picture()) {
            QImage picture = imageFromArchive(dictionary.value(ImageDataKey));
            if (picture.isNull() && !dictionary.contains(ImageDataKey))
                picture = imageFromLegacyData(dictionary.value(LegacyImageDataKey));
            if (!picture.isNull()) {
                const QString stored = calendar->addPastedImage(picture, ownName);
                // The calendar may keep the picture under another name than the one asked for, and
                // the name here must follow it.
                if (!stored.isEmpty() && stored != ownName)
                    setName(stored);
            }
        }
    }
    // Assigned, not added: this drops the reading flag, without which recalcScaleOnNameChange
    // would return at once, yet still holds back redraws. That call clears the remaining flag, so
    // needsDisplay() at the end reaches the owners.
    m_runtimeFlags = ApplyingNewNameFlag;
    invalidateImage();
    recalcScaleOnNameChange();
    needsDisplay();
}

// Life cycle -----------------------------------------------------------------------

void CalendarImage::standardAwake()
{
    // Listens to every sender, since the calendar is looked up when a notice comes. The callback
    // holds this object, so the registration must not outlive it.
    m_invalidationObserver = NotificationCenter::defaultCenter().addObserver(
        CalendarImageInvalidatedNotification, nullptr,
        [this](const Notification &notification) { documentImagesInvalidatedNotification(notification); });
    m_inMakeCacheInRect = false;
    m_inDrawHighRezInRect = false;
    m_runtimeFlags = 0;
    m_changedSinceLastDictCache = true;
}

void CalendarImage::awakeFromInsert()
{
    OVManagedObject::awakeFromInsert();
    // A new picture is saved with its mode, as pictures always have been.
    if (!primitiveValueForKey(keys().imageMode).isValid())
        setPrimitiveValue(keys().imageMode, 0);
    standardAwake();
}

void CalendarImage::awakeFromFetch()
{
    OVManagedObject::awakeFromFetch();
    standardAwake();
}
