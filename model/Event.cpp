#include "model/Event.h"

#include "model/Calendar.h"
#include "model/CalendarImage.h"
#include "model/DisplayStyle.h"
#include "model/EventFactoryLook.h"
#include "model/EventAppearance.h"
#include "model/EventDictionaryForm.h"
#include "model/EventLookRelationships.h"
#include "model/EventTitleLook.h"
#include "model/ModelConstants.h"
#include "model/OVManagedObjectContext.h"
#include "platform/keyboard/KeyModifiers.h"
#include "platform/keyboard/KeyboardState.h"
#include "platform/notify/NotificationQueue.h"
#include "platform/settings/UserSettings.h"
#include "platform/values/Clock.h"

#include <QScopedValueRollback>

namespace {

const RelationshipKey CalendarKey(QStringLiteral("calendar"));

int ordering(std::strong_ordering order)
{
    return order < 0 ? -1 : (order > 0 ? 1 : 0);
}

template<typename T>
int ordering(const T &a, const T &b)
{
    return a < b ? -1 : (b < a ? 1 : 0);
}

} // namespace

NestingCounter Event::s_suppressAllEventsNeedsDisplay;

const Event::Attributes &Event::keys()
{
    static const Attributes table;
    return table;
}

Event::Event() = default;

Event::~Event() = default;

Calendar *Event::calendar() const
{
    return dynamic_cast<Calendar *>(objectForKey(CalendarKey));
}

void Event::setCalendar(Calendar *calendar)
{
    setObjectForKey(calendar, CalendarKey);
}

// Undo rule --------------------------------------------------------------------

bool Event::registersOwnUndo() const
{
    return OVManagedObject::registersOwnUndo() && !m_eventInSetFromDict && m_userVerifyBeforeChanges;
}

// Dates ------------------------------------------------------------------------

void Event::setStartDateAndTime(const CalendarDate &date)
{
    m_dates.setStartDateAndTime(date);
}

void Event::setEndDateAndTime(const CalendarDate &date)
{
    m_dates.setEndDateAndTime(date);
}

void Event::setStartDate(const CalendarDate &date)
{
    m_dates.setStartDate(date);
}

void Event::setStartTime(const CalendarDate &time)
{
    m_dates.setStartTime(time);
}

void Event::setEndDate(const CalendarDate &date)
{
    m_dates.setEndDate(date);
}

void Event::setEndTime(const CalendarDate &time)
{
    m_dates.setEndTime(time);
}

bool Event::allDay() const
{
    return value(keys().allDay);
}

QVariant Event::allDayStartDateInt() const
{
    return primitiveValueForKey(keys().allDayStartDateInt);
}

QVariant Event::allDayEndDateInt() const
{
    return primitiveValueForKey(keys().allDayEndDateInt);
}

void Event::setAllDay(bool allDay)
{
    m_dates.setAllDay(allDay);
}

namespace {

std::optional<int> dayInt(const CalendarDate &date)
{
    return date.isNull() ? std::nullopt : std::optional<int>(date.dateOnlyInt());
}

} // namespace

void Event::setAllDayStartDay(const CalendarDate &date)
{
    setValue(keys().allDayStartDateInt, dayInt(date));
}

void Event::setAllDayEndDay(const CalendarDate &date)
{
    setValue(keys().allDayEndDateInt, dayInt(date));
}

int Event::startDateAndTimeGMTSecondsOffset() const
{
    return value(keys().startDateAndTimeGMTSecondsOffset);
}

int Event::endDateAndTimeGMTSecondsOffset() const
{
    return value(keys().endDateAndTimeGMTSecondsOffset);
}

void Event::setStartDateAndTimeGMTSecondsOffset(int offset)
{
    setValue(keys().startDateAndTimeGMTSecondsOffset, offset);
}

void Event::setEndDateAndTimeGMTSecondsOffset(int offset)
{
    setValue(keys().endDateAndTimeGMTSecondsOffset, offset);
}

int Event::allDayDisplayIndex() const
{
    return value(keys().allDayDisplayIndex);
}

void Event::setAllDayDisplayIndex(int index)
{
    setUndoably(keys().allDayDisplayIndex, index);
}

bool Event::validateValueForKey(QVariant &value, const QString &key)
{
    const Attributes &attributes = keys();
    if (key == attributes.startDateAndTime.name())
        return m_dates.validate(value, EventDates::Boundary::Start);
    if (key == attributes.endDateAndTime.name())
        return m_dates.validate(value, EventDates::Boundary::End);
    return OVManagedObject::validateValueForKey(value, key);
}

QVariant Event::valueForKey(const QString &key) const
{
    const Attributes &attributes = keys();
    if (key == attributes.startDateAndTime.name() || key == attributes.startTime.name())
        return QVariant::fromValue(startDateAndTime());
    if (key == attributes.endDateAndTime.name() || key == attributes.endTime.name())
        return QVariant::fromValue(endDateAndTime());
    if (key == attributes.startDate.name())
        return QVariant::fromValue(startDate());
    if (key == attributes.endDate.name())
        return QVariant::fromValue(endDate());
    if (key == attributes.title.name())
        return title();
    if (key == attributes.titleAttributedString.name())
        return QVariant::fromValue(titleAttributedString());
    if (key == attributes.shadowColor.name())
        return shadowColor();
    if (key == attributes.shadowColor.stored().name())
        return shadowColorData();
    if (key == attributes.eventListRefreshProperty.name())
        return {};
    return OVManagedObject::valueForKey(key);
}

// Change signalling -----------------------------------------------------------

bool Event::shouldUserVerifyBeforeChange() const
{
    return m_userVerifyBeforeChanges && !shouldSuppressUserVerifyBeforeChanges();
}

bool Event::affectsEventListRefresh(const QString &key)
{
    // The stored forms too: undo through the store's own history restores
    // them without the setters that announce the keys read from them.
    const Attributes &attributes = keys();
    return key == attributes.title.name() || key == attributes.startDate.name() || key == attributes.startTime.name()
        || key == attributes.startDateAndTime.name() || key == attributes.endDate.name()
        || key == attributes.endTime.name() || key == attributes.endDateAndTime.name()
        || key == attributes.titleAttributedString.stored().name() || key == attributes.startDateAndTimeString.name()
        || key == attributes.endDateAndTimeString.name();
}

void Event::setEventListRefreshProperty(const QVariant &)
{
    willChangeValueForKey(keys().eventListRefreshProperty.name());
    didChangeValueForKey(keys().eventListRefreshProperty.name());
}

thread_local Event::ListRefreshDeferral *Event::ListRefreshDeferral::t_innermost = nullptr;

Event::ListRefreshDeferral::ListRefreshDeferral(Event &event)
    : m_event(event), m_outer(t_innermost)
{
    t_innermost = this;
}

Event::ListRefreshDeferral::~ListRefreshDeferral()
{
    t_innermost = m_outer;
    if (m_pending && !deferNotice(m_event))
        m_event.setEventListRefreshProperty({});
}

bool Event::ListRefreshDeferral::deferNotice(const Event &event)
{
    for (ListRefreshDeferral *deferral = t_innermost; deferral; deferral = deferral->m_outer) {
        if (&deferral->m_event == &event) {
            deferral->m_pending = true;
            return true;
        }
    }
    return false;
}

void Event::willChangeValueForKey(const QString &key)
{
    OVManagedObject::willChangeValueForKey(key);
    if (affectsEventListRefresh(key) && !ListRefreshDeferral::deferNotice(*this))
        OVManagedObject::willChangeValueForKey(keys().eventListRefreshProperty.name());
}

void Event::didChangeValueForKey(const QString &key)
{
    OVManagedObject::didChangeValueForKey(key);
    if (!m_dates.isFixingDateBoundaries504())
        followChange(key);
    // Told last, so that the list reads the caches already refreshed.
    if (affectsEventListRefresh(key) && !ListRefreshDeferral::deferNotice(*this))
        OVManagedObject::didChangeValueForKey(keys().eventListRefreshProperty.name());
}

void Event::followChange(const QString &key)
{
    if (key != CalendarKey.name())
        needsDisplay();
    // Changes that reach the stored forms without going through the setters
    // (undo through the context's own tracking, a dictionary) must refresh the
    // caches built from them.
    if (key == keys().titleAttributedString.stored().name())
        m_title.storedDataChanged();
    m_dates.storedValueChanged(key);
}

void Event::needsDisplay()
{
    if (m_suppressNeedsDisplay.isRaised() || s_suppressAllEventsNeedsDisplay.isRaised())
        return;
    NotificationQueue::defaultQueue().enqueue(
        Notification(EventNeedsDisplayNotification, static_cast<const ManagedObject *>(this)),
        NotificationQueue::CoalesceOnSender);
}

// Ordering ----------------------------------------------------------------------

int Event::compareByTitle(const Event &other) const
{
    const int order = title().compare(other.title(), Qt::CaseInsensitive);
    return order < 0 ? -1 : (order > 0 ? 1 : 0);
}

int Event::compareByStartDateAndTime(const Event &other) const
{
    return ordering(startDateAndTime() <=> other.startDateAndTime());
}

int Event::compareByStartDate(const Event &other) const
{
    return ordering(startDate().compareIgnoringTime(other.startDate()));
}

int Event::compareByStartTime(const Event &other) const
{
    return ordering(startTime().compareIgnoringDate(other.startTime()));
}

int Event::compareAllDayDisplayIndex(const Event &other) const
{
    const auto placed = [](int index) { return index == -1 ? std::numeric_limits<qint32>::max() : index; };
    const int order = ordering(placed(allDayDisplayIndex()), placed(other.allDayDisplayIndex()));
    return order != 0 ? order : compareByTitle(other);
}

// Life cycle ---------------------------------------------------------------------

void Event::awakeFromInsert()
{
    OVManagedObject::awakeFromInsert();
    m_eventInInsert = true;
}

void Event::minimalSetupAfterInsert()
{
    if (auto *context = dynamic_cast<OVManagedObjectContext *>(managedObjectContext()))
        setCalendar(context->rootCalendar());
    m_eventInInsert = false;
}

void Event::setupAfterInsert()
{
    setupAfterInsertAt(Clock::now());
}

void Event::setupAfterInsertAt(const CalendarDate &moment)
{
    setupAfterInsertSpanning(newEventSpanAt(moment));
}

EventSpan Event::newEventSpanAt(const CalendarDate &moment)
{
    const qint64 newEventType = UserSettings::standard().integerForKey(OVNewEventType);
    const bool optionHeld = KeyboardState::currentKeyModifiers() & OptionKeyModifier;
    if (newEventType == (optionHeld ? 0 : 1))
        return {moment.beginningOfDay(), moment.endOfDay(), true};
    return {moment, moment.dateByAddingSeconds(3600), false};
}

void Event::setupAfterInsertSpanning(const EventSpan &span)
{
    // A new event comes to hold its two dates and their days, the all-day
    // flag, its title's data and searchable text and the shadow flag: room
    // for them at once, where growing value by value moves them twice.
    constexpr int NewEventValues = 8;
    reserveAttributeValues(NewEventValues);
    minimalSetupAfterInsert();
    // The style just made for the new event has no watcher yet: set value by
    // value, as the appearance does later, each change would be told.
    if (DisplayStyle *style = displayStyle())
        EventFactoryLook::fromSettings().startNewStyle(*style);
    const QScopedValueRollback inInsert(m_eventInInsert, true);
    const auto noOwnUndo = suppressingCustomUndoReg();
    setStartDateAndTime(span.start);
    // Checked as the end's setter checks it once the event is made: a span
    // read from a damaged file may end before it starts.
    setEndDateAndTime(EventDates::endNotBefore(span.start, span.end));
    // A new event reads as timed, the model's default: only an all-day one
    // has a flag to set, and nothing watches a timed one for its change yet
    // (its dates were told as they were set).
    if (span.allDay != allDay())
        setAllDay(span.allDay);
    m_setupAfterInsertDone = true;
}

void Event::awakeFromFetch()
{
    OVManagedObject::awakeFromFetch();
    fixDateBoundaries504();
    // An event read from a file is the user's, of whatever kind: its changes
    // ask and name their steps as those of one made in this session do.
    setUserVerifyBeforeChanges(true);
}

bool Event::fixDateBoundaries504()
{
    return m_dates.fixDateBoundaries504();
}

// Title ----------------------------------------------------------------------------

AttributedString Event::titleAttributedString() const
{
    return m_title.attributedString();
}

void Event::setTitleAttributedString(const AttributedString &title)
{
    m_title.setAttributedString(title);
}

void Event::shareLentTitle(const Event &lender)
{
    m_title.shareLentTitle(lender.m_title);
}

QByteArray Event::titleAttributedStringData() const
{
    return value(keys().titleAttributedString.stored());
}

void Event::setTitleAttributedStringData(const QByteArray &data)
{
    // The cached title follows through didChangeValueForKey.
    setValue(keys().titleAttributedString.stored(), data);
}

QString Event::title() const
{
    return m_title.text();
}

void Event::setTitle(const QString &text)
{
    m_title.setText(text);
}

QString Event::searchableTitle() const
{
    return value(keys().searchableTitle);
}

void Event::setSearchableTitle(const QString &title)
{
    setValue(keys().searchableTitle, title);
}

void Event::setupNewEventName()
{
    m_title.giveNewEventName();
}

std::optional<QFont> Event::font() const
{
    return EventTitleLook::ofTitle(titleAttributedString()).font;
}

std::optional<QColor> Event::color() const
{
    return EventTitleLook::ofTitle(titleAttributedString()).color;
}

TextAlignment Event::textAlignment() const
{
    return EventTitleLook::paragraphStyleAtStart(titleAttributedString()).alignment;
}

void Event::changeFontTo(const QFont &font)
{
    setTitleAttributedString(EventTitleLook{.font = font}.appliedTo(titleAttributedString()));
}

void Event::changeColor(const QColor &color)
{
    setTitleAttributedString(EventTitleLook{.color = color}.appliedTo(titleAttributedString()));
}

void Event::changeTextAlignmentTo(TextAlignment alignment)
{
    setTitleAttributedString(EventTitleLook{.alignment = alignment}.appliedTo(titleAttributedString()));
}

// Picture box and frame -----------------------------------------------------------

ManagedObject *Event::image() const
{
    const DisplayStyle *style = displayStyle();
    return style ? style->calendarImage() : nullptr;
}

void Event::setImageWidth(float width)
{
    setUndoably(keys().imageWidth, width);
    fitPictureToBox();
}

void Event::setImageHeight(float height)
{
    setUndoably(keys().imageHeight, height);
    fitPictureToBox();
}

void Event::fitPictureToBox()
{
    // Undo and redo put the picture's fit back with the box, in the same
    // step.
    auto *picture = dynamic_cast<CalendarImage *>(image());
    if (!picture || isUndoingOrRedoing())
        return;
    // Part of the box's step, under the box's name.
    const auto boxNamesTheStep = picture->suppressingCustomUndoActionNames();
    picture->updateForEventDrawing();
}

void Event::setPictureName(const QString &name)
{
    DisplayStyle *style = displayStyleInsertedWhenMissing(*this);
    if (!style)
        return;
    style->setPictureName(name);
    // A picture taken away takes its box with it: the next one gets a box of
    // its own proportions.
    if (name.isEmpty()) {
        if (imageWidth() != 0)
            setImageWidth(0);
        if (imageHeight() != 0)
            setImageHeight(0);
        return;
    }
    const CalendarImage *picture = style->calendarImage();
    const QSizeF size = picture ? picture->nativeImageSize() : QSizeF();
    if (size.isEmpty() || (imageWidth() > 0 && imageHeight() > 0))
        return;
    setImageHeight(DefaultPictureBoxHeight);
    setImageWidth(float(DefaultPictureBoxHeight * size.width() / size.height()));
}

void Event::changePicture(const QString &path)
{
    Calendar *calendar = this->calendar();
    const QString name = calendar ? calendar->addImageFile(path) : QString();
    if (!name.isEmpty())
        setPictureName(name);
}

bool Event::isFramed() const
{
    const DisplayStyle *style = displayStyle();
    return style && (style->frameThickness() != 0 || style->fillMode() != 0);
}

void Event::displayStyleEventListNeedsRefresh()
{
    willChangeValueForKey(keys().title.name());
    didChangeValueForKey(keys().title.name());
}

// Dictionary forms ------------------------------------------------------------------

const QStringList &Event::copyKeys()
{
    static const QStringList keys = Event::keys().copyKeys();
    return keys;
}

const QStringList &Event::appearanceCopyKeys()
{
    static const QStringList keys = Event::keys().appearanceKeys();
    return keys;
}

QVariantMap Event::dictionaryRepresentation() const
{
    return EventDictionaryForm::write(*this);
}

bool Event::setFromDictionaryRepresentation(const QVariantMap &dictionary)
{
    return EventDictionaryForm::read(*this, dictionary, AttributeUse::Copied);
}

Event *Event::insertFromDictionaryRepresentation(const QVariantMap &dictionary, OVManagedObjectContext *context)
{
    return EventDictionaryForm::insert(dictionary, context);
}

QVariantMap Event::defaultAppearanceDictionary() const
{
    return EventAppearance::dictionary(*this);
}

bool Event::setAppearanceFromDictionaryRepresentation(const QVariantMap &appearance)
{
    return EventAppearance::apply(*this, appearance);
}

void Event::setFactoryAppearance()
{
    EventAppearance::applyFactoryTitleLook(*this);
}

void Event::restoreToDefaultAppearance()
{
    EventAppearance::restoreDefault(*this);
}

void Event::setupAppearanceAfterInsert()
{
    EventAppearance::setUpAfterInsert(*this);
}
