#include "model/DisplayStyle.h"

#include "model/CopyKeyValue.h"
#include "model/DisplayStyleParent.h"
#include "model/Event.h"
#include "platform/archive/Archive.h"

#include <QDebug>

namespace {

const QString FillColorDataKey = QStringLiteral("fillColorData");
const QString FillEndColorDataKey = QStringLiteral("fillEndColorData");
const QString FrameColorDataKey = QStringLiteral("frameColorData");

// Shapes whose first parameter is a corner radius, and the star's point count.
bool hasCornerRadius(int shape)
{
    return shape == 1 || shape == 7;
}
const int StarShape = 3;

struct StyleCopyKey
{
    QString key;
    CopyKeyKind kind;
};

const QList<StyleCopyKey> &copyKeyTable()
{
    using K = CopyKeyKind;
    static const QList<StyleCopyKey> table{
        {QStringLiteral("textColorData"), K::ColorData},
        {QStringLiteral("textFontData"), K::FontData},
        {QStringLiteral("dayNumberHorizPlacement"), K::Float},
        {QStringLiteral("dayNumberVertPlacement"), K::Float},
        {QStringLiteral("dayNumberCausesWrap"), K::Bool},
        {QStringLiteral("dayNumberVisible"), K::Bool},
        {QStringLiteral("fillAngle"), K::Float},
        {FillColorDataKey, K::ColorData},
        {FillEndColorDataKey, K::ColorData},
        {QStringLiteral("fillMode"), K::Int32},
        {FrameColorDataKey, K::ColorData},
        {QStringLiteral("frameThickness"), K::Float},
        {QStringLiteral("frameHorizPlacement"), K::Float},
        {QStringLiteral("frameScaleHorizontal"), K::Float},
        {QStringLiteral("frameScaleVertical"), K::Float},
        {QStringLiteral("frameVertPlacement"), K::Float},
        {QStringLiteral("shape"), K::Int32},
        {QStringLiteral("shapeParam1"), K::Float},
        {QStringLiteral("shapeParam2"), K::Float},
        {QStringLiteral("shapeParam3"), K::Float},
        {QStringLiteral("imageDrawsInShape"), K::Bool},
        {QStringLiteral("locked"), K::Bool},
    };
    return table;
}

} // namespace

int DisplayStyle::fillMode() const
{
    return primitiveValueForKey(QStringLiteral("fillMode")).toInt();
}

void DisplayStyle::setFillMode(int mode)
{
    setAttributeUndoably(&DisplayStyle::setFillMode, QStringLiteral("fillMode"), mode, "ChangeFillStyleActionName",
                         mayRegisterUndo());
}

QColor DisplayStyle::colorForKey(const QString &dataKey) const
{
    const std::optional<QVariant> color = Archive::decode(primitiveValueForKey(dataKey).toByteArray());
    return color && color->metaType() == QMetaType::fromType<QColor>() ? color->value<QColor>() : QColor();
}

void DisplayStyle::setColorUndoably(void (DisplayStyle::*setter)(const QColor &), const QString &dataKey,
                                    const QColor &color)
{
    const QColor old = colorForKey(dataKey);
    const std::weak_ptr<ManagedObject> weakSelf = weak_from_this();
    const bool registered = beginUndoableChange(
        [weakSelf, setter, old] {
            if (const auto self = weakSelf.lock())
                (static_cast<DisplayStyle *>(self.get())->*setter)(old);
        },
        "ChangeColorActionName", mayRegisterUndo());
    const std::optional<QByteArray> data = color.isValid() ? Archive::encode(color) : std::nullopt;
    setValueForKey(data ? QVariant(*data) : QVariant(), dataKey);
    endUndoableChange(registered);
}

QColor DisplayStyle::fillColor() const
{
    return colorForKey(FillColorDataKey);
}

void DisplayStyle::setFillColor(const QColor &color)
{
    setColorUndoably(&DisplayStyle::setFillColor, FillColorDataKey, color);
}

QColor DisplayStyle::fillEndColor() const
{
    return colorForKey(FillEndColorDataKey);
}

void DisplayStyle::setFillEndColor(const QColor &color)
{
    setColorUndoably(&DisplayStyle::setFillEndColor, FillEndColorDataKey, color);
}

QColor DisplayStyle::frameColor() const
{
    return colorForKey(FrameColorDataKey);
}

void DisplayStyle::setFrameColor(const QColor &color)
{
    setColorUndoably(&DisplayStyle::setFrameColor, FrameColorDataKey, color);
}

int DisplayStyle::shape() const
{
    return primitiveValueForKey(QStringLiteral("shape")).toInt();
}

void DisplayStyle::setShape(int shape)
{
    setAttributeUndoably(&DisplayStyle::setShape, QStringLiteral("shape"), shape, "ChangeFrameShapeActionName",
                         mayRegisterUndo());
}

float DisplayStyle::shapeParam1() const
{
    return primitiveValueForKey(QStringLiteral("shapeParam1")).toFloat();
}

void DisplayStyle::setShapeParam1(float value)
{
    const char *actionName = hasCornerRadius(shape()) ? "DisplayItemCornerRadiusActionName"
                           : shape() == StarShape    ? "ChangeStarPointsActionName"
                                                     : nullptr;
    if (!actionName) {
        // Other shapes have no use for the parameter: no step of its own.
        suppressCustomUndoActionNames();
        setAttributeUndoably(&DisplayStyle::setShapeParam1, QStringLiteral("shapeParam1"), value, "", mayRegisterUndo());
        unsuppressCustomUndoActionNames();
        return;
    }
    setAttributeUndoably(&DisplayStyle::setShapeParam1, QStringLiteral("shapeParam1"), value, actionName,
                         mayRegisterUndo());
}

float DisplayStyle::frameThickness() const
{
    return primitiveValueForKey(QStringLiteral("frameThickness")).toFloat();
}

void DisplayStyle::setFrameThickness(float thickness)
{
    setAttributeUndoably(&DisplayStyle::setFrameThickness, QStringLiteral("frameThickness"), thickness,
                         "ChangeFrameThicknessActionName", mayRegisterUndo());
}

ManagedObject *DisplayStyle::calendarImage() const
{
    return objectForKey(QStringLiteral("calendarImage"));
}

void DisplayStyle::cImageNeedsDisplay(ManagedObject *)
{
    if (DisplayStyleParent *parent = activeParent())
        parent->displayStyleNeedsDisplay(this);
}

Event *DisplayStyle::event() const
{
    if (auto *event = dynamic_cast<Event *>(objectForKey(QStringLiteral("calendarEvent"))))
        return event;
    return dynamic_cast<Event *>(objectForKey(QStringLiteral("detachedEvent")));
}

DisplayStyleParent *DisplayStyle::activeParent() const
{
    return event();
}

const QStringList &DisplayStyle::copyKeys()
{
    static const QStringList keys = [] {
        QStringList names;
        for (const StyleCopyKey &entry : copyKeyTable())
            names.append(entry.key);
        return names;
    }();
    return keys;
}

QVariantMap DisplayStyle::dictionaryRepresentation() const
{
    QVariantMap internal;
    for (const QString &key : copyKeys())
        internal.insert(key, valueForKey(key));
    return {{QStringLiteral("entityName"), QStringLiteral("DisplayStyle")}, {QStringLiteral("internal"), internal}};
}

bool DisplayStyle::setFromDictionaryRepresentation(const QVariantMap &dictionary)
{
    const QVariant entityName = dictionary.value(QStringLiteral("entityName"));
    const QVariant internal = dictionary.value(QStringLiteral("internal"));
    if ((entityName.isValid() && entityName != QVariant(QStringLiteral("DisplayStyle")))
        || (internal.isValid() && internal.typeId() != QMetaType::QVariantMap)) {
        qWarning("DisplayStyle::setFromDictionaryRepresentation: not a display style's dictionary; ignored");
        return false;
    }
    m_inSetFromDictRep = true;
    const QVariantMap values = internal.toMap();
    for (const StyleCopyKey &entry : copyKeyTable()) {
        const auto found = values.constFind(entry.key);
        if (found == values.constEnd())
            continue;
        QVariant value = *found;
        if (!acceptCopyValue(entry.kind, value)) {
            qWarning("DisplayStyle::setFromDictionaryRepresentation: a %s for \"%s\" skipped", found->isValid() ? found->typeName() : "null",
                     qPrintable(entry.key));
            continue;
        }
        validateValueForKey(value, entry.key);
        setValueForKey(value, entry.key);
    }
    m_inSetFromDictRep = false;
    if (DisplayStyleParent *parent = activeParent())
        parent->displayStyleNeedsDisplay(this);
    return true;
}

bool DisplayStyle::validateValueForKey(QVariant &value, const QString &key)
{
    static const QStringList defaulted{QStringLiteral("frameThickness"),         QStringLiteral("dayNumberVertPlacement"),
                                       QStringLiteral("dayNumberHorizPlacement"), QStringLiteral("shapeParam1"),
                                       QStringLiteral("shapeParam2"),            QStringLiteral("shapeParam3")};
    if (defaulted.contains(key))
        return validateWithDefault(value, key);
    if (key == QLatin1StringView("fillAngle") && value.isValid() && value.toDouble() >= 360.0)
        value = 0.0f;
    return OVManagedObject::validateValueForKey(value, key);
}

void DisplayStyle::didChangeValueForKey(const QString &key)
{
    OVManagedObject::didChangeValueForKey(key);
    static const QStringList listedKeys{QStringLiteral("fillMode"), FillColorDataKey, FillEndColorDataKey,
                                        FrameColorDataKey};
    Event *owner = event();
    if (owner && listedKeys.contains(key))
        owner->displayStyleEventListNeedsRefresh();
    if (!m_inSetFromDictRep) {
        if (DisplayStyleParent *parent = activeParent())
            parent->displayStyleNeedsDisplay(this);
    }
}
