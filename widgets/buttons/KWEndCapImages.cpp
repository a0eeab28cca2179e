/*
 * Finds and keeps the pictures of an end-cap face ahead of drawing. Setting a name empties the
 * table and fills it anew, one piece at a time, by trying each variant's candidate names in order.
 * Both tints are loaded together, so capImage only has to pick an entry, and a changed tint needs
 * no reloading. The rule table, the Variant enumeration and the columns of m_images share one
 * order and must change together.
 */
#include "widgets/buttons/KWEndCapImages.h"

#include "graphics/ImageVariants.h"
#include "widgets/WidgetsConstants.h"
#include "widgets/buttons/ControlTint.h"
#include "widgets/images/NamedImages.h"

#include <QStringList>

namespace {

enum class Shading {
    None,
    Lighten,
    Darken,
};

struct VariantRule
{
    // Candidates with %1 the base name and %2 the piece's suffix.
    QStringList candidates;
    // Applied only when auto-shading is on and the picture came from a candidate after the first.
    Shading shading;
};

// One row per variant, in the order of KWEndCapImages::Variant.
const std::array<VariantRule, 6> &variantRules()
{
    static const std::array<VariantRule, 6> rules{{
        {{QStringLiteral("%1%2"), QStringLiteral("%1")}, Shading::None},
        {{QStringLiteral("%1_graphite%2"), QStringLiteral("%1%2"), QStringLiteral("%1_graphite"), QStringLiteral("%1")},
         Shading::None},
        {{QStringLiteral("%1%2_disabled"), QStringLiteral("%1%2"), QStringLiteral("%1")}, Shading::Lighten},
        {{QStringLiteral("%1_graphite%2_disabled"), QStringLiteral("%1_graphite%2"), QStringLiteral("%1%2"),
          QStringLiteral("%1_graphite"), QStringLiteral("%1")},
         Shading::Lighten},
        {{QStringLiteral("%1%2_pressed"), QStringLiteral("%1%2"), QStringLiteral("%1")}, Shading::Darken},
        {{QStringLiteral("%1_graphite%2_pressed"), QStringLiteral("%1%2_pressed"), QStringLiteral("%1_graphite%2"),
          QStringLiteral("%1%2"), QStringLiteral("%1_graphite"), QStringLiteral("%1")},
         Shading::Darken},
    }};
    return rules;
}

const QString &suffixOf(EndCapPiece piece)
{
    switch (piece) {
    case EndCapPiece::Left:
        return LeftCapSuffix;
    case EndCapPiece::Middle:
        return MiddleCapSuffix;
    case EndCapPiece::Right:
        break;
    }
    return RightCapSuffix;
}

QImage shaded(const QImage &image, Shading shading)
{
    switch (shading) {
    case Shading::Lighten:
        return disabledImage(image);
    case Shading::Darken:
        return pressedImage(image);
    case Shading::None:
        break;
    }
    return image;
}

} // namespace

void KWEndCapImages::setCapImageName(const QString &name)
{
    m_imageName = name;
    loadCapImages();
}

void KWEndCapImages::loadCapImages()
{
    // Emptied first, so that a piece the new name has no picture for doesn't keep the old one, and
    // an empty name leaves none at all.
    disposeCapImages();
    if (m_imageName.isEmpty())
        return;
    for (const EndCapPiece piece : {EndCapPiece::Left, EndCapPiece::Middle, EndCapPiece::Right})
        loadPieceImages(piece);
}

void KWEndCapImages::disposeCapImages()
{
    // The name stays, so loadCapImages can bring the pictures back.
    for (auto &piece : m_images)
        piece.fill(QImage());
}

void KWEndCapImages::loadPieceImages(EndCapPiece piece)
{
    for (int variant = 0; variant < VariantCount; ++variant) {
        const VariantRule &rule = variantRules()[variant];
        // The first picture found wins. For the base name Round, the pressed left cap is looked
        // for as Round_leftcap_pressed, then Round_leftcap, then Round; when none exists the entry
        // stays null.
        for (qsizetype candidate = 0; candidate < rule.candidates.size(); ++candidate) {
            // Not arg(): a candidate without the piece's place would warn.
            const QString name = QString(rule.candidates[candidate])
                                     .replace(QLatin1String("%1"), m_imageName)
                                     .replace(QLatin1String("%2"), suffixOf(piece));
            const QImage image = NamedImages::image(name);
            if (image.isNull())
                continue;
            // The first candidate is drawn for this very variant and is kept as it is. If
            // Round_leftcap has to stand in for the pressed cap, it is candidate 1 and gets
            // darkened when shading is on.
            const bool fromFallback = candidate > 0;
            m_images[int(piece)][variant] = m_autoShadeImages && fromFallback ? shaded(image, rule.shading) : image;
            break;
        }
    }
}

QImage KWEndCapImages::capImage(EndCapPiece piece, EndCapState state) const
{
    // Asked at each call, so the next repaint follows a change of the palette's highlight.
    const bool graphite = currentControlTint() == ControlTint::Graphite;
    Variant variant = graphite ? Graphite : Normal;
    if (state == EndCapState::Pressed)
        variant = graphite ? GraphitePressed : Pressed;
    else if (state == EndCapState::Disabled)
        variant = graphite ? GraphiteDisabled : Disabled;
    return m_images[int(piece)][variant];
}
