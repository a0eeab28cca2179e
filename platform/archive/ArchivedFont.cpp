/*
 * Stores just those font properties whose bit is set in the QFont resolve mask, and on reading
 * calls a setter only for keys that are present, so the mask is rebuilt along with the values.
 * Flags and enumerations go through two tables shared by both directions; families, style name,
 * size and spacing are handled by hand. A property in neither the tables nor the hand-written part
 * is lost on a round trip.
 */
#include "platform/archive/ArchivedFont.h"

#include "platform/archive/ArchiveFormat.h"
#include "platform/archive/ArchiveMapReader.h"
#include "platform/archive/ArchiveMapWriter.h"
#include "platform/archive/ArchiveOutput.h"

#include <QCborArray>

#include <functional>

namespace {

const QString FamiliesKey = QStringLiteral("families");
const QString StyleNameKey = QStringLiteral("styleName");
const QString PointSizeKey = QStringLiteral("pointSize");
const QString PixelSizeKey = QStringLiteral("pixelSize");
const QString LetterSpacingKey = QStringLiteral("letterSpacing");
const QString LetterSpacingTypeKey = QStringLiteral("letterSpacingType");
const QString WordSpacingKey = QStringLiteral("wordSpacing");

constexpr double MaximumSize = 10000;
constexpr double MaximumSpacing = 10000;

// Ties an archived key to its resolve bit and accessors. The bit decides whether write emits the
// key, and the key's presence decides whether read calls the setter.
struct BoolProperty
{
    const char *key;
    QFont::ResolveProperties resolved;
    bool (QFont::*get)() const;
    void (QFont::*set)(bool);
};

const BoolProperty boolProperties[] = {
    {"fixedPitch", QFont::FixedPitchResolved, &QFont::fixedPitch, &QFont::setFixedPitch},
    {"kerning", QFont::KerningResolved, &QFont::kerning, &QFont::setKerning},
    {"overline", QFont::OverlineResolved, &QFont::overline, &QFont::setOverline},
    {"strikeOut", QFont::StrikeOutResolved, &QFont::strikeOut, &QFont::setStrikeOut},
    {"underline", QFont::UnderlineResolved, &QFont::underline, &QFont::setUnderline},
};

// Enumerations and small numbers, with the range the decoder accepts.
struct IntProperty
{
    const char *key;
    QFont::ResolveProperties resolved;
    int min;
    int max;
    // Functions rather than member pointers, because the accessors take and return different
    // enumeration types that are converted to and from int here.
    std::function<int(const QFont &)> get;
    std::function<void(QFont &, int)> set;
};

// The range belongs to the value while it is still an integer, before the cast to an enumeration:
// a weight of 1200 lies outside 1 to 1000. The style hint's setter also takes a strategy, with a
// default, so the current one is passed along to keep it. Strategies are flags that can be
// combined, hence a plain 16-bit range.
const IntProperty intProperties[] = {
    {"weight", QFont::WeightResolved, 1, 1000,
     [](const QFont &f) { return int(f.weight()); }, [](QFont &f, int v) { f.setWeight(QFont::Weight(v)); }},
    {"style", QFont::StyleResolved, QFont::StyleNormal, QFont::StyleOblique,
     [](const QFont &f) { return int(f.style()); }, [](QFont &f, int v) { f.setStyle(QFont::Style(v)); }},
    {"stretch", QFont::StretchResolved, 0, 4000,
     [](const QFont &f) { return f.stretch(); }, [](QFont &f, int v) { f.setStretch(v); }},
    {"styleHint", QFont::StyleHintResolved, QFont::Helvetica, QFont::Fantasy,
     [](const QFont &f) { return int(f.styleHint()); },
     [](QFont &f, int v) { f.setStyleHint(QFont::StyleHint(v), f.styleStrategy()); }},
    {"styleStrategy", QFont::StyleStrategyResolved, 0, 0xFFFF,
     [](const QFont &f) { return int(f.styleStrategy()); }, [](QFont &f, int v) { f.setStyleStrategy(QFont::StyleStrategy(v)); }},
    {"capitalization", QFont::CapitalizationResolved, QFont::MixedCase, QFont::Capitalize,
     [](const QFont &f) { return int(f.capitalization()); }, [](QFont &f, int v) { f.setCapitalization(QFont::Capitalization(v)); }},
    {"hintingPreference", QFont::HintingPreferenceResolved, QFont::PreferDefaultHinting, QFont::PreferFullHinting,
     [](const QFont &f) { return int(f.hintingPreference()); },
     [](QFont &f, int v) { f.setHintingPreference(QFont::HintingPreference(v)); }},
};

bool isSet(const QFont &font, QFont::ResolveProperties property)
{
    return font.resolveMask() & property;
}

} // namespace

void ArchivedFont::write(const QFont &font, ArchiveOutput &output)
{
    ArchiveMapWriter map(output);
    // Either bit is enough. The whole list is written in order, since the first family is the
    // preferred one and the rest are fallbacks.
    if (isSet(font, QFont::FamiliesResolved) || isSet(font, QFont::FamilyResolved)) {
        const QStringList families = font.families();
        map.key(FamiliesKey).array(families.size());
        for (const QString &family : families)
            output.text(family);
    }
    if (isSet(font, QFont::StyleNameResolved))
        map.key(StyleNameKey).text(font.styleName());
    if (isSet(font, QFont::SizeResolved)) {
        // A font sized in pixels reports a point size of -1. After setPixelSize(16) this test
        // fails and the integer 16 goes under the pixel key instead.
        if (font.pointSizeF() > 0)
            map.key(PointSizeKey).real(font.pointSizeF());
        else
            map.key(PixelSizeKey).integer(font.pixelSize());
    }
    if (isSet(font, QFont::LetterSpacingResolved)) {
        // The number means nothing without its type: 200 as a percentage widens each character's
        // advance by the character's own width, while as an absolute spacing it adds 200 pixels.
        map.key(LetterSpacingTypeKey).integer(int(font.letterSpacingType()));
        map.key(LetterSpacingKey).real(double(font.letterSpacing()));
    }
    if (isSet(font, QFont::WordSpacingResolved))
        map.key(WordSpacingKey).real(double(font.wordSpacing()));
    for (const BoolProperty &property : boolProperties) {
        if (isSet(font, property.resolved))
            map.key(QLatin1StringView(property.key)).boolean((font.*property.get)());
    }
    for (const IntProperty &property : intProperties) {
        if (isSet(font, property.resolved))
            map.key(QLatin1StringView(property.key)).integer(property.get(font));
    }
    map.finish();
}

QFont ArchivedFont::read(const QCborValue &content)
{
    ArchiveMapReader fields(content, QStringLiteral("font"));
    // A default-constructed font has an empty resolve mask, and each setter below adds its bit.
    // Starting from a font with properties already set would make those read back as set.
    QFont font;
    if (const auto families = fields.optionalValue(FamiliesKey)) {
        if (!families->isArray() || families->toArray().isEmpty())
            failArchive(QStringLiteral("font: field \"families\" is not a list of names"));
        QStringList names;
        for (const QCborValue &name : families->toArray()) {
            if (!name.isString())
                failArchive(QStringLiteral("font: a family name is not a string"));
            names.append(name.toString());
        }
        font.setFamilies(names);
    }
    if (fields.has(StyleNameKey))
        font.setStyleName(fields.string(StyleNameKey));
    // A point size wins when both keys are present. The lower bounds stay above zero because QFont
    // ignores sizes of zero or less.
    if (fields.has(PointSizeKey))
        font.setPointSizeF(fields.real(PointSizeKey, 1.0 / 64, MaximumSize));
    else if (fields.has(PixelSizeKey))
        font.setPixelSize(int(fields.integer(PixelSizeKey, 1, qint64(MaximumSize))));
    if (fields.has(LetterSpacingTypeKey)) {
        const auto type = QFont::SpacingType(fields.integer(LetterSpacingTypeKey, QFont::PercentageSpacing, QFont::AbsoluteSpacing));
        font.setLetterSpacing(type, fields.real(LetterSpacingKey, -MaximumSpacing, MaximumSpacing));
    }
    if (fields.has(WordSpacingKey))
        font.setWordSpacing(fields.real(WordSpacingKey, -MaximumSpacing, MaximumSpacing));
    for (const BoolProperty &property : boolProperties) {
        const QString key = QLatin1String(property.key);
        if (fields.has(key))
            (font.*property.set)(fields.boolean(key));
    }
    for (const IntProperty &property : intProperties) {
        const QString key = QLatin1String(property.key);
        if (fields.has(key))
            property.set(font, int(fields.integer(key, property.min, property.max)));
    }
    fields.finish();
    return font;
}
