#include "panels/ElementSizeTab.h"

#include "elements/units/UnitsFormatter.h"
#include "panels/BoundCheckBox.h"
#include "panels/BoundTextField.h"
#include "platform/bindings/BindingMarker.h"
#include "platform/bindings/KeyPathLink.h"
#include "platform/bindings/ViewBinding.h"
#include "platform/strings/LocalizedString.h"

#include <QFormLayout>
#include <QLocale>

#include <cmath>

namespace {

const QString SelectedElements = QStringLiteral("selection.displayItemArrayController.selection.");

std::unique_ptr<BoundValue> bindElements(const KeyPathLink &activeDocument, const QString &key,
                                         const QString &converter = {})
{
    return bindValue(activeDocument, SelectedElements + key, {.valueTransformerName = converter});
}

QString formatLength(const QVariant &value)
{
    return UnitsFormatter::defaultUnitsFormatter().stringForObjectValue(value);
}

std::optional<QVariant> parseLength(const QString &text)
{
    const std::optional<float> length = UnitsFormatter::defaultUnitsFormatter().valueForString(text);
    return length ? std::optional<QVariant>(*length) : std::nullopt;
}

// A size of nothing or less is no size.
std::optional<QVariant> parseExtent(const QString &text)
{
    const std::optional<float> length = UnitsFormatter::defaultUnitsFormatter().valueForString(text);
    return length && *length > 0 ? std::optional<QVariant>(*length) : std::nullopt;
}

const QString DegreeSign = QStringLiteral("\u00B0");

QString formatAngle(const QVariant &value)
{
    bool ok = false;
    const double degrees = value.toDouble(&ok);
    return ok ? QLocale().toString(degrees, 'f', 1) + DegreeSign : QString();
}

// In the user's form or the C form, with or without the degree sign.
std::optional<QVariant> parseAngle(const QString &text)
{
    QString number = text.trimmed();
    if (number.endsWith(DegreeSign))
        number.chop(1);
    number = number.trimmed();
    bool ok = false;
    float degrees = QLocale().toFloat(number, &ok);
    if (!ok)
        degrees = QLocale::c().toFloat(number, &ok);
    if (!ok || !std::isfinite(degrees))
        return std::nullopt;
    return QVariant(degrees);
}

} // namespace

ElementSizeTab::ElementSizeTab(const KeyPathLink &activeDocument, QWidget *parent)
    : QWidget(parent)
    , m_x(new BoundTextField(bindElements(activeDocument, QStringLiteral("x"), QStringLiteral("UnitsVT")), formatLength,
                             parseLength, this))
    , m_y(new BoundTextField(bindElements(activeDocument, QStringLiteral("y"), QStringLiteral("UnitsVT")), formatLength,
                             parseLength, this))
    , m_width(new BoundTextField(bindElements(activeDocument, QStringLiteral("width"), QStringLiteral("UnitsVT")),
                                 formatLength, parseExtent, this))
    , m_height(new BoundTextField(bindElements(activeDocument, QStringLiteral("height"), QStringLiteral("UnitsVT")),
                                  formatLength, parseExtent, this))
    , m_rotation(new BoundTextField(bindElements(activeDocument, QStringLiteral("rotation"),
                                                 QStringLiteral("RotationRectifierVT")),
                                    formatAngle, parseAngle, this))
    , m_lock(new BoundCheckBox(ovString(QStringLiteral("InspectorElementLocked")),
                               bindElements(activeDocument, QStringLiteral("locked")), this))
    , m_locked(bindElements(activeDocument, QStringLiteral("locked")))
{
    m_x->setObjectName(QStringLiteral("x"));
    m_y->setObjectName(QStringLiteral("y"));
    m_width->setObjectName(QStringLiteral("width"));
    m_height->setObjectName(QStringLiteral("height"));
    m_rotation->setObjectName(QStringLiteral("rotation"));
    m_lock->setObjectName(QStringLiteral("locked"));

    auto *form = new QFormLayout(this);
    form->setContentsMargins(12, 12, 12, 4);
    form->addRow(ovString(QStringLiteral("InspectorElementX")), m_x);
    form->addRow(ovString(QStringLiteral("InspectorElementY")), m_y);
    form->addRow(ovString(QStringLiteral("InspectorElementWidth")), m_width);
    form->addRow(ovString(QStringLiteral("InspectorElementHeight")), m_height);
    form->addRow(ovString(QStringLiteral("InspectorElementRotation")), m_rotation);
    form->addRow(QString(), m_lock);

    m_lockWatch = m_locked->observe([this] { followLock(); });
    followLock();
}

ElementSizeTab::~ElementSizeTab() = default;

void ElementSizeTab::followLock()
{
    const QVariant locked = m_locked->value();
    const bool allowed = isBindingMarker(locked) || !locked.toBool();
    for (BoundTextField *field : {m_x, m_y, m_width, m_height, m_rotation})
        field->setEditingAllowed(allowed);
}
