#include "model/DisplayStyle.h"

#include "model/DisplayStyleParent.h"
#include "model/Event.h"
#include "model/ModelLog.h"

#include <QScopedValueRollback>

namespace {

const QString CalendarImageKey = QStringLiteral("calendarImage");
const QString CalendarEventKey = QStringLiteral("calendarEvent");
const QString DetachedEventKey = QStringLiteral("detachedEvent");

// Shapes whose first parameter is a corner radius, and the star's point count.
bool hasCornerRadius(int shape)
{
    return shape == 1 || shape == 7;
}
const int StarShape = 3;

} // namespace

const DisplayStyle::Attributes &DisplayStyle::keys()
{
    static const Attributes table;
    return table;
}

void DisplayStyle::setShapeParam1(float value)
{
    // Other shapes have no use for the parameter: a step without a name of its own.
    const char *actionName = hasCornerRadius(shape()) ? "DisplayItemCornerRadiusActionName"
                           : shape() == StarShape    ? "ChangeStarPointsActionName"
                                                     : nullptr;
    setUndoably(keys().shapeParam1, value, actionName);
}

ManagedObject *DisplayStyle::calendarImage() const
{
    return objectForKey(CalendarImageKey);
}

void DisplayStyle::cImageNeedsDisplay(ManagedObject *)
{
    if (DisplayStyleParent *parent = activeParent())
        parent->displayStyleNeedsDisplay(this);
}

Event *DisplayStyle::event() const
{
    if (auto *event = dynamic_cast<Event *>(objectForKey(CalendarEventKey)))
        return event;
    return dynamic_cast<Event *>(objectForKey(DetachedEventKey));
}

DisplayStyleParent *DisplayStyle::activeParent() const
{
    return event();
}

const QStringList &DisplayStyle::copyKeys()
{
    static const QStringList keys = DisplayStyle::keys().copyKeys();
    return keys;
}

QVariantMap DisplayStyle::dictionaryRepresentation() const
{
    return {{QStringLiteral("entityName"), QStringLiteral("DisplayStyle")},
            {QStringLiteral("internal"), storedValues(AttributeUse::Copied)}};
}

bool DisplayStyle::setFromDictionaryRepresentation(const QVariantMap &dictionary)
{
    const QVariant entityName = dictionary.value(QStringLiteral("entityName"));
    const QVariant internal = dictionary.value(QStringLiteral("internal"));
    if ((entityName.isValid() && entityName != QVariant(QStringLiteral("DisplayStyle")))
        || (internal.isValid() && internal.typeId() != QMetaType::QVariantMap)) {
        qCWarning(modelLog, "DisplayStyle::setFromDictionaryRepresentation: not a display style's dictionary; ignored");
        return false;
    }
    {
        const QScopedValueRollback inSetFromDictRep(m_inSetFromDictRep, true);
        takeDictionaryValues(internal.toMap(), AttributeUse::Copied);
    }
    if (DisplayStyleParent *parent = activeParent())
        parent->displayStyleNeedsDisplay(this);
    return true;
}

bool DisplayStyle::registersOwnUndo() const
{
    return OVManagedObject::registersOwnUndo() && !m_inSetFromDictRep;
}

bool DisplayStyle::validateValueForKey(QVariant &value, const QString &key)
{
    if (key == keys().fillAngle.name() && value.isValid() && value.toDouble() >= 360.0)
        value = 0.0f;
    return OVManagedObject::validateValueForKey(value, key);
}

void DisplayStyle::didChangeValueForKey(const QString &key)
{
    OVManagedObject::didChangeValueForKey(key);
    const Attributes &attributes = keys();
    const bool listed = key == attributes.fillMode.name() || key == attributes.fillColor.stored().name()
        || key == attributes.fillEndColor.stored().name() || key == attributes.frameColor.stored().name();
    Event *owner = event();
    if (owner && listed)
        owner->displayStyleEventListNeedsRefresh();
    if (!m_inSetFromDictRep) {
        if (DisplayStyleParent *parent = activeParent())
            parent->displayStyleNeedsDisplay(this);
    }
}
