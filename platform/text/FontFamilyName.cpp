/*
 * Strips the foundry from a family name and sorts a font into one of three generic families. The
 * plain name is lower-cased, cut into words and looked up in the word lists, monospace first, so
 * that "DejaVu Sans Mono" is not taken for a sans-serif. Style hints and the font database add to
 * what the words tell.
 */
#include "platform/text/FontFamilyName.h"

#include <QFontDatabase>
#include <QRegularExpression>
#include <QStringList>

#include <algorithm>

namespace {

// Words of family names that say what the letters are; "Sans" comes before
// "Serif", as in "Microsoft Sans Serif".
const QStringList MonospaceWords{QStringLiteral("mono"),    QStringLiteral("monospace"),  QStringLiteral("courier"),
                                 QStringLiteral("console"), QStringLiteral("typewriter"), QStringLiteral("code"),
                                 QStringLiteral("fixed")};
const QStringList SansSerifWords{QStringLiteral("sans"),      QStringLiteral("gothic"), QStringLiteral("grotesk"),
                                 QStringLiteral("grotesque"), QStringLiteral("arial"),  QStringLiteral("helvetica"),
                                 QStringLiteral("verdana"),   QStringLiteral("tahoma")};
const QStringList SerifWords{
    QStringLiteral("serif"),      QStringLiteral("roman"),    QStringLiteral("times"),     QStringLiteral("bookman"),
    QStringLiteral("schoolbook"), QStringLiteral("century"),  QStringLiteral("palatino"),  QStringLiteral("palladio"),
    QStringLiteral("garamond"),   QStringLiteral("georgia"),  QStringLiteral("baskerville"), QStringLiteral("bodoni"),
    QStringLiteral("caslon"),     QStringLiteral("didot"),    QStringLiteral("antiqua"),   QStringLiteral("cambria"),
    QStringLiteral("charter"),    QStringLiteral("cochin"),   QStringLiteral("minion"),    QStringLiteral("bonum"),
    QStringLiteral("schola"),     QStringLiteral("pagella"),  QStringLiteral("termes"),
    // The names Debian gives the free copies of Century Schoolbook and Palatino.
    QStringLiteral("c059"), QStringLiteral("p052")};

// Whole words are compared exactly, so the lists must stay in lower case, and "monotype" does not
// count as "mono".
bool hasWordOf(const QStringList &words, const QStringList &of)
{
    return std::any_of(words.cbegin(), words.cend(), [&of](const QString &word) { return of.contains(word); });
}

} // namespace

QString plainFontFamily(const QString &family)
{
    if (!family.endsWith(u']'))
        return family;
    // "URW Bookman [urw]" has its bracket at 12 and becomes "URW Bookman". A name that starts with
    // its only bracket is kept, as nothing would be left of it.
    const qsizetype foundry = family.lastIndexOf(u'[');
    return foundry > 0 ? family.left(foundry).trimmed() : family;
}

QString genericFontFamily(const QFont &font)
{
    const QString family = plainFontFamily(font.family());
    static const QRegularExpression apart(QStringLiteral("[^A-Za-z0-9]+"));
    const QStringList words = family.toLower().split(apart, Qt::SkipEmptyParts);
    // The database is asked for the full name, foundry included. A typewriter or monospace hint
    // outweighs any sans or serif word in the name.
    if (hasWordOf(words, MonospaceWords) || font.styleHint() == QFont::TypeWriter || font.styleHint() == QFont::Monospace
        || (!family.isEmpty() && QFontDatabase::isFixedPitch(font.family())))
        return QStringLiteral("monospace");
    if (hasWordOf(words, SansSerifWords))
        return QStringLiteral("sans-serif");
    // The serif hint counts only after the sans words have failed, so Arial with that hint stays
    // sans-serif.
    if (hasWordOf(words, SerifWords) || font.styleHint() == QFont::Serif)
        return QStringLiteral("serif");
    return QStringLiteral("sans-serif");
}
