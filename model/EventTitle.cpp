#include "model/EventTitle.h"

#include "model/DecodedTitles.h"
#include "model/Event.h"
#include "model/EventAppearance.h"
#include "model/EventTitleLook.h"
#include "model/ModelConstants.h"
#include "model/ModelLog.h"
#include "model/UndoableChange.h"
#include "platform/archive/Archive.h"
#include "platform/store/ManagedObjectContext.h"
#include "platform/strings/LocalizedString.h"
#include "platform/text/TextConstants.h"

#include <QScopedValueRollback>

#include <optional>

namespace {

// The attributes of a title typed as plain text: the calendar's default look
// over the factory one. Equal looks answer the map made last, so that the
// titles of events made together share it (and its archived form).
AttributedString::Attributes plainTitleAttributes(const EventTitleLook &look)
{
    struct Made
    {
        EventTitleLook look;
        EventTitleLook factory;
        AttributedString::Attributes attributes;
    };
    thread_local std::optional<Made> last;
    const EventTitleLook factory = EventTitleLook::factory();
    if (last && last->look == look && last->factory == factory)
        return last->attributes;
    ParagraphStyle style = ParagraphStyle::defaultParagraphStyle();
    if (look.alignment)
        style.alignment = *look.alignment;
    AttributedString::Attributes attributes;
    attributes.insert(FontAttributeName, look.font.value_or(*factory.font));
    attributes.insert(ForegroundColorAttributeName, look.color.value_or(*factory.color));
    attributes.insert(ParagraphStyleAttributeName, QVariant::fromValue(style));
    last = Made{look, factory, attributes};
    return attributes;
}

} // namespace

EventTitle::EventTitle(Event &event) : m_event(event) {}

AttributedString EventTitle::attributedString() const
{
    const std::shared_ptr<const AttributedString> &title = decoded();
    return title ? *title : AttributedString();
}

const std::shared_ptr<const AttributedString> &EventTitle::decoded() const
{
    if (m_cache)
        return m_cache;
    const AttributeKey &stored = Event::keys().titleAttributedString.stored();
    // A title read from the master is decoded once, for the whole series.
    if (const auto *lender = dynamic_cast<const Event *>(m_event.lenderOf(stored)))
        return m_cache = lender->m_title.decoded();
    const QVariant &data = m_event.primitiveValueForKey(stored);
    if (!data.isValid())
        return m_cache;
    m_cache = DecodedTitles::forThisThread().decode(data.toByteArray());
    if (!m_cache) {
        qCWarning(modelLog, "Event::titleAttributedString: the stored title does not read back; it shows empty");
        m_cache = std::make_shared<const AttributedString>(QStringLiteral(""));
    }
    return m_cache;
}

void EventTitle::setAttributedString(const AttributedString &given)
{
    const Event::Attributes &attributes = Event::keys();
    const QScopedValueRollback inSetter(m_inSetAttributedString, true);
    {
        const UndoableChange step(m_event, attributes.titleAttributedString.restoring(m_event, attributedString()),
                                  attributes.titleAttributedString.undoActionName());
        const AttributedString title = given.string().isNull() ? AttributedString(QStringLiteral("")) : given;
        if (!m_inSetText)
            m_event.willChangeValueForKey(attributes.title.name());
        m_event.willChangeValueForKey(attributes.titleAttributedString.name());
        m_cache = std::make_shared<const AttributedString>(title);
        m_event.didChangeValueForKey(attributes.titleAttributedString.name());
        if (!m_inSetText)
            m_event.didChangeValueForKey(attributes.title.name());
        if (m_archiveDeferrals > 0)
            m_archivePending = true;
        else
            storeArchive(title);
        m_event.setSearchableTitle(title.string());
    }
    m_event.postEventDateChanged();
}

void EventTitle::storeArchive(const AttributedString &title)
{
    const std::optional<QByteArray> data = Archive::encode(QVariant::fromValue(title));
    if (!data)
        qCWarning(modelLog, "Event::setTitleAttributedString: the title has no archived form; it is not stored");
    m_event.setValue(Event::keys().titleAttributedString.stored(), data.value_or(QByteArray()));
}

EventTitle::ArchiveDeferral::ArchiveDeferral(EventTitle &title)
    : m_title(title)
{
    ++m_title.m_archiveDeferrals;
}

EventTitle::ArchiveDeferral::~ArchiveDeferral()
{
    if (--m_title.m_archiveDeferrals > 0 || !m_title.m_archivePending)
        return;
    m_title.m_archivePending = false;
    if (!m_title.m_cache)
        return;
    const QScopedValueRollback inSetter(m_title.m_inSetAttributedString, true);
    m_title.storeArchive(*m_title.m_cache);
}

void EventTitle::shareLentTitle(const EventTitle &lender)
{
    m_cache = lender.decoded();
}

QString EventTitle::text() const
{
    if (!m_cache && !m_event.primitiveValueForKey(Event::keys().titleAttributedString.stored()).isValid())
        return {};
    return attributedString().string();
}

void EventTitle::setText(const QString &text)
{
    const QString &titleKey = Event::keys().title.name();
    const QScopedValueRollback inSetter(m_inSetText, true);
    m_event.willChangeValueForKey(titleKey);
    const AttributedString::Attributes attributes =
        plainTitleAttributes(EventAppearance::calendarDefaultTitleLook(m_event));
    m_event.setTitleAttributedString(AttributedString(text.isNull() ? QStringLiteral("") : text, attributes));
    m_event.didChangeValueForKey(titleKey);
}

void EventTitle::giveNewEventName()
{
    const QString baseName = localizedString(QStringLiteral("NewEventName"), OVStringsTable);
    QString candidate = baseName;
    if (ManagedObjectContext *context = m_event.managedObjectContext()) {
        FetchRequest request;
        request.entityName = QStringLiteral("Event");
        request.fetchLimit = 1;
        // Plain, case-blind equality: a title is never a pattern.
        for (int counter = 2;; ++counter) {
            request.predicate = [&candidate](const ManagedObject &object) {
                return object.value(Event::keys().searchableTitle).compare(candidate, Qt::CaseInsensitive) == 0;
            };
            if (context->executeFetchRequest(request).isEmpty())
                break;
            candidate = QStringLiteral("%1 %2").arg(baseName).arg(counter);
        }
    }
    const auto noOwnUndo = m_event.suppressingCustomUndoReg();
    m_event.setTitleAttributedString(AttributedString(candidate));
}

void EventTitle::storedDataChanged()
{
    if (m_inSetAttributedString)
        return;
    // Data set from outside is newer than any archive waiting.
    m_cache.reset();
    m_archivePending = false;
}
