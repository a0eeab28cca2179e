/*
 * Turns a colour into a three-field map and back, keeping the components in the colour's own model
 * instead of converting them to RGB. One table of models ties the archived name to the QColor spec
 * and the number of components, and both directions search it. Writing takes the components out
 * first and then emits name, components and alpha; reading checks count and range against the
 * model found before it builds a colour.
 */
#include "platform/archive/ArchivedColor.h"

#include "platform/archive/ArchiveFormat.h"
#include "platform/archive/ArchiveMapReader.h"
#include "platform/archive/ArchiveMapWriter.h"
#include "platform/archive/ArchiveOutput.h"

#include <QCborArray>

#include <array>
#include <cmath>

namespace {

const QString ModelKey = QStringLiteral("model");
const QString ComponentsKey = QStringLiteral("components");
const QString AlphaKey = QStringLiteral("alpha");

struct Model
{
    QColor::Spec colorSpec;
    const char *name;
    int componentCount;
};

// The names are part of the archived form, so renaming one makes existing archives unreadable. The
// count must agree with what componentsOf fills in and with the indexes colorFrom reads.
const std::array<Model, 5> models{{
    {QColor::Rgb, "rgb", 3},
    {QColor::Hsv, "hsv", 3},
    {QColor::Cmyk, "cmyk", 4},
    {QColor::Hsl, "hsl", 3},
    {QColor::ExtendedRgb, "extendedRgb", 3},
}};

// A colour's components in its model: three, or four for CMYK.
struct ColorComponents
{
    // Zeroed, so the slot a three-component model leaves unused cannot make two equal colours
    // compare unequal.
    std::array<float, 4> values{};
    int count = 3;

    const float *begin() const { return values.data(); }
    const float *end() const { return values.data() + count; }
    bool operator==(const ColorComponents &) const = default;
};

ColorComponents componentsOf(const QColor &color)
{
    switch (color.spec()) {
    case QColor::Rgb:
    case QColor::ExtendedRgb:
        return {{color.redF(), color.greenF(), color.blueF()}};
    case QColor::Hsv:
        return {{color.hsvHueF(), color.hsvSaturationF(), color.valueF()}};
    case QColor::Cmyk:
        return {{color.cyanF(), color.magentaF(), color.yellowF(), color.blackF()}, 4};
    case QColor::Hsl:
        return {{color.hslHueF(), color.hslSaturationF(), color.lightnessF()}};
    case QColor::Invalid:
        break;
    }
    failArchive(QStringLiteral("an invalid colour has no archived form"));
}

bool inRange(QColor::Spec colorModel, int index, float component)
{
    if (!std::isfinite(component))
        return false;
    if (colorModel == QColor::ExtendedRgb)
        return std::abs(component) <= 65504; // the largest half-precision value
    // QColor reports hue -1 for a colour without one, such as a grey. An HSV grey of -1, 0, 0.5
    // therefore passes, while -1 as a saturation or as a CMYK component does not.
    const bool achromaticHue = (colorModel == QColor::Hsv || colorModel == QColor::Hsl) && index == 0 && component == -1;
    return achromaticHue || (component >= 0 && component <= 1);
}

QColor colorFrom(QColor::Spec colorModel, const QList<float> &c, float alpha)
{
    switch (colorModel) {
    case QColor::Hsv:
        return QColor::fromHsvF(c[0], c[1], c[2], alpha);
    case QColor::Cmyk:
        return QColor::fromCmykF(c[0], c[1], c[2], c[3], alpha);
    case QColor::Hsl:
        return QColor::fromHslF(c[0], c[1], c[2], alpha);
    case QColor::ExtendedRgb: {
        // Starting from an extended colour keeps the model even when every
        // component lies within 0...1.
        QColor color(QColor::ExtendedRgb);
        color.setRgbF(c[0], c[1], c[2], alpha);
        return color;
    }
    default:
        return QColor::fromRgbF(c[0], c[1], c[2], alpha);
    }
}

} // namespace

void ArchivedColor::write(const QColor &color, ArchiveOutput &output)
{
    // Throws for an invalid colour before the map is begun, so nothing of it reaches the output.
    const ColorComponents components = componentsOf(color);
    ArchiveMapWriter map(output);
    for (const Model &model : models) {
        if (model.colorSpec == color.spec())
            map.key(ModelKey).text(QLatin1StringView(model.name));
    }
    map.key(ComponentsKey).array(components.count);
    for (float component : components)
        output.real(double(component));
    map.key(AlphaKey).real(double(color.alphaF()));
    map.finish();
}

bool ArchivedColor::writtenAlike(const QColor &a, const QColor &b)
{
    // Returning here for invalid colours also keeps componentsOf from throwing below.
    if (a.spec() != b.spec() || a.spec() == QColor::Invalid)
        return false;
    return componentsOf(a) == componentsOf(b) && a.alphaF() == b.alphaF();
}

QColor ArchivedColor::read(const QCborValue &content)
{
    const QString what = QStringLiteral("colour");
    ArchiveMapReader fields(content, what);
    const QString modelName = fields.string(ModelKey);
    const Model *model = nullptr;
    for (const Model &candidate : models) {
        if (modelName == QLatin1String(candidate.name))
            model = &candidate;
    }
    if (!model)
        failArchive(QStringLiteral("colour: unknown colour model \"%1\"").arg(modelName));
    const QCborValue array = fields.value(ComponentsKey);
    // Has to come before colorFrom, which indexes the list unchecked: a CMYK colour with three
    // components would be read past its end at c[3].
    if (!array.isArray() || array.toArray().size() != model->componentCount)
        failArchive(QStringLiteral("colour: %1 components expected").arg(model->componentCount));
    QList<float> components;
    for (const QCborValue &component : array.toArray()) {
        // The number of components gathered so far is the index of this one, which is how inRange
        // knows a hue. A component encoded as a CBOR integer is refused, since isDouble is false
        // for it.
        if (!component.isDouble() || !inRange(model->colorSpec, int(components.size()), float(component.toDouble())))
            failArchive(QStringLiteral("colour: a component is not a number in range"));
        components.append(float(component.toDouble()));
    }
    const float alpha = float(fields.real(AlphaKey, 0, 1));
    fields.finish();
    return colorFrom(model->colorSpec, components, alpha);
}
