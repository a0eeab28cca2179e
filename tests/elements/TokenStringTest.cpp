#include "elements/tokens/KWTokenTextAttachment.h"
#include "elements/tokens/OVDateToken.h"
#include "elements/tokens/TokenConstants.h"
#include "elements/tokens/TokenString.h"
#include "platform/archive/Archive.h"
#include "platform/notify/NotificationCenter.h"
#include "platform/runloop/EventLoopTurn.h"
#include "platform/text/TextAttachmentKinds.h"
#include "platform/text/TextConstants.h"

#include <QColor>
#include <gtest/gtest.h>

namespace {

// A token whose text is fixed, to see resolving without dates.
class FixedStringToken : public KWToken
{
public:
    explicit FixedStringToken(std::optional<QString> text) : text(std::move(text)) {}
    std::optional<QString> stringValueWithParams(const QVariantMap &, TokenTextFor) const override { return text; }
    std::optional<QString> text;
};

// An attachment of another kind, known to archives.
class PictureAttachment : public TextAttachment
{
public:
    QString kindName() const override { return QStringLiteral("test.picture"); }
    QVariantMap archivedProperties() const override { return {}; }
    QSizeF cellSize(const QFont &) const override { return {8, 8}; }
};

// An attachment that claims to be a token's, with whatever fields a forger likes.
class ForgedTokenAttachment : public TextAttachment
{
public:
    explicit ForgedTokenAttachment(QVariantMap properties) : properties(std::move(properties)) {}
    QString kindName() const override { return KWTokenTextAttachmentKind; }
    QVariantMap archivedProperties() const override { return properties; }
    QSizeF cellSize(const QFont &) const override { return {}; }
    QVariantMap properties;
};

TextAttachmentPointer registeredPicture()
{
    TextAttachmentKinds::registerKind(QStringLiteral("test.picture"), [](const QVariantMap &, QString *) {
        return TextAttachmentPointer(std::make_shared<PictureAttachment>());
    });
    return std::make_shared<PictureAttachment>();
}

const AttributedString::Attributes red{{ForegroundColorAttributeName, QColor(Qt::red)}};
const AttributedString::Attributes blue{{ForegroundColorAttributeName, QColor(Qt::blue)}};

// `prefix`, then a token (marker and attachment) in `attributes`.
AttributedString textWithToken(const QString &prefix, const KWTokenPointer &token,
                               const AttributedString::Attributes &attributes = red)
{
    AttributedString text(prefix, blue);
    AttributedString pair = *tokenStringWithToken(token);
    pair.addAttributes(attributes);
    text.append(pair);
    return text;
}

} // namespace

TEST(TokenString, ATokenIsTheMarkerThenAnAttachmentCarryingIt)
{
    const auto token = OVDateToken::yearToken();
    const AttributedString text = *tokenStringWithToken(token);
    ASSERT_EQ(text.length(), 2);
    EXPECT_EQ(text.string().at(0), QChar(0x0001));
    EXPECT_EQ(text.string().at(1), QChar(0xFFFC));
    EXPECT_TRUE(text.attributesAt(0).isEmpty());
    EXPECT_EQ(tokenAtIndex(text, 1), token);
    EXPECT_EQ(tokenAtIndex(text, 0), nullptr) << "the marker carries nothing";
    EXPECT_FALSE(tokenStringWithToken(nullptr).has_value());
}

TEST(TokenString, LookupsFindTokensInTextOrderByIdentity)
{
    const auto month = OVDateToken::monthToken();
    const auto year = OVDateToken::yearToken();
    AttributedString text = textWithToken(QStringLiteral("On "), month);
    text.appendString(QStringLiteral(" of "));
    appendToken(text, year);

    EXPECT_EQ(tokens(text), (QList<KWTokenPointer>{month, year}));
    EXPECT_EQ(tokensInRange(text, {5, 100}), QList<KWTokenPointer>{year}) << "the range is clipped to the text";
    EXPECT_EQ(tokenTextAttachments(text).size(), 2);
    EXPECT_TRUE(tokens(AttributedString(QStringLiteral("plain"))).isEmpty());

    EXPECT_EQ(indexOfToken(text, month.get()), 4);
    EXPECT_EQ(indexOfToken(text, year.get()), 10);
    const auto equalYear = OVDateToken::yearToken();
    EXPECT_EQ(indexOfToken(text, equalYear.get()), TokenNotFound) << "an equal token is another token";
    EXPECT_EQ(indexOfTokenTextAttachment(text, tokenTextAttachmentAtIndex(text, 10).get()), 10);

    EXPECT_EQ(tokenAtIndex(text, text.length()), nullptr);
    EXPECT_EQ(tokenAtIndex(text, -1), nullptr);
}

TEST(TokenString, AnAttachmentOfAnotherKindIsNoTokenAndStaysWhenResolved)
{
    AttributedString text(QStringLiteral("a"));
    text.append(AttributedString::attributedStringWithAttachment(QVariant::fromValue(registeredPicture())));
    EXPECT_EQ(tokenTextAttachmentAtIndex(text, 1), nullptr);
    EXPECT_TRUE(tokens(text).isEmpty());
    EXPECT_EQ(displayableAttributedStringWithParams(text, {}), text);
}

TEST(TokenString, ATokenTakesTheAttributesOfItsMarkerOrElseOfTheTextAfterIt)
{
    const AttributedString behindMarker = textWithToken(QString(), std::make_shared<KWToken>(), red);
    EXPECT_EQ(attributesForTokenAtIndex(behindMarker, 1), red);

    AttributedString atStart = AttributedString::attributedStringWithAttachment(
        QVariant::fromValue<TextAttachmentPointer>(std::make_shared<KWTokenTextAttachment>(std::make_shared<KWToken>())));
    atStart.append(AttributedString::attributedStringWithAttachment(
        QVariant::fromValue<TextAttachmentPointer>(std::make_shared<KWTokenTextAttachment>(std::make_shared<KWToken>()))));
    atStart.append(AttributedString(QStringLiteral("x"), blue));
    EXPECT_EQ(attributesForTokenAtIndex(atStart, 0), blue) << "attachment characters are skipped";
}

TEST(TokenString, ResolvingReplacesEachTokenByItsTextInItsMarkersAttributes)
{
    const auto sixLetters = std::make_shared<FixedStringToken>(QStringLiteral("sixsix"));
    AttributedString text = textWithToken(QStringLiteral("abcde"), sixLetters, red);
    const AttributedString resolved = displayableAttributedStringWithParams(text, {});
    EXPECT_EQ(resolved.string(), QStringLiteral("abcde") + ZeroWidthNonBreakingSpaceString + QStringLiteral("sixsix"));
    TextRange run;
    EXPECT_EQ(resolved.attributesAt(11, &run), red);
    EXPECT_EQ(run, (TextRange{5, 7})) << "the marker and the six letters share one run";

    const auto none = std::make_shared<FixedStringToken>(std::nullopt);
    appendToken(text, none);
    appendToken(text, std::make_shared<FixedStringToken>(QString()));
    appendToken(text, sixLetters);
    const QString marker = ZeroWidthNonBreakingSpaceString;
    const QString expected = QStringLiteral("abcde") + marker + QStringLiteral("sixsix") + marker + QChar(0xFFFC)
                             + marker + marker + QStringLiteral("sixsix");
    EXPECT_EQ(plainTextWithParams(text, {}), expected) << "no text keeps the token, empty text removes it";
    EXPECT_EQ(tokenAtIndex(displayableAttributedStringWithParams(text, {}), 13), none);
}

TEST(TokenString, ArchivedTextComesBackWithEqualTokensInFreshAttachments)
{
    const auto year = OVDateToken::yearToken();
    year->setTypeFlags(5);
    year->setSubtypeFlags(0xFFFFFFFFu);
    AttributedString text = textWithToken(QStringLiteral("Year "), year);
    appendToken(text, std::make_shared<KWToken>());
    AttributedString withEmptyAttachment = AttributedString::attributedStringWithAttachment(
        QVariant::fromValue<TextAttachmentPointer>(std::make_shared<KWTokenTextAttachment>()));
    text.append(withEmptyAttachment);

    const std::optional<QByteArray> archive = tokenStringArchive(text);
    ASSERT_TRUE(archive.has_value());
    const std::optional<AttributedString> back = tokenStringFromArchive(*archive);
    ASSERT_TRUE(back.has_value());

    EXPECT_EQ(back->string(), text.string());
    const QList<KWTokenTextAttachmentPointer> attachments = tokenTextAttachments(*back);
    ASSERT_EQ(attachments.size(), 3);
    EXPECT_NE(attachments[0], tokenTextAttachmentAtIndex(text, 6)) << "a fresh attachment";
    const auto yearBack = std::dynamic_pointer_cast<OVDateToken>(attachments[0]->token());
    ASSERT_TRUE(yearBack);
    EXPECT_NE(yearBack, year) << "a fresh token";
    EXPECT_EQ(yearBack->type(), year->type());
    EXPECT_EQ(yearBack->subtype(), year->subtype());
    EXPECT_EQ(yearBack->typeFlags(), 5u);
    EXPECT_EQ(yearBack->subtypeFlags(), 0xFFFFFFFFu);
    EXPECT_EQ(attachments[1]->token()->className(), QStringLiteral("KWToken"));
    EXPECT_EQ(attachments[2]->token(), nullptr) << "an attachment archived without a token has none";
    EXPECT_EQ(back->attributesAt(5), red);
    EXPECT_EQ(tokenStringArchive(*back), archive) << "equal text gives equal bytes";
}

TEST(TokenString, AnythingButTokenTextIsRefusedWhenRead)
{
    KWTokenTextAttachment::registerKind();
    const auto archiveOf = [](const QVariant &value) { return *Archive::encode(value); };
    const auto withAttachment = [&](const TextAttachmentPointer &attachment) {
        AttributedString text(QStringLiteral("a"));
        text.append(AttributedString::attributedStringWithAttachment(QVariant::fromValue(attachment)));
        return archiveOf(QVariant::fromValue(text));
    };
    const auto forgedToken = [&](const QVariantMap &token) {
        return withAttachment(std::make_shared<ForgedTokenAttachment>(QVariantMap{{TokenArchiveTokenKey, token}}));
    };
    const QVariantMap goodFields{{QStringLiteral("class"), QStringLiteral("OVDateToken")},
                                 {QStringLiteral("type"), 1}, {QStringLiteral("subtype"), 4},
                                 {QStringLiteral("typeFlags"), 0}, {QStringLiteral("subtypeFlags"), 0}};
    const auto fieldsWith = [&](const QString &key, const QVariant &value) {
        QVariantMap fields = goodFields;
        if (value.isValid())
            fields.insert(key, value);
        else
            fields.remove(key);
        return fields;
    };
    QVariantMap deep{{QStringLiteral("leaf"), 1}};
    for (int i = 0; i < 20; ++i)
        deep = QVariantMap{{QStringLiteral("nest"), deep}};
    const QByteArray good = forgedToken(goodFields);
    QByteArray flipped = good;
    flipped[flipped.size() / 2] = char(flipped[flipped.size() / 2] ^ 0x5A);

    const struct { const char *name; QByteArray data; } cases[] = {
        {"not an archive", QByteArrayLiteral("plain words")},
        {"cut short", good.left(good.size() - 3)},
        {"a damaged byte", flipped},
        {"another type", archiveOf(QStringLiteral("text"))},
        {"another attachment kind", withAttachment(registeredPicture())},
        {"an unknown token class", forgedToken({{QStringLiteral("class"), QStringLiteral("QProcess")}})},
        {"a field of the wrong type", forgedToken(fieldsWith(QStringLiteral("type"), QStringLiteral("1")))},
        {"a missing field", forgedToken(fieldsWith(QStringLiteral("subtype"), QVariant()))},
        {"an unknown field", forgedToken(fieldsWith(QStringLiteral("program"), QStringLiteral("rm")))},
        {"negative flags", forgedToken(fieldsWith(QStringLiteral("typeFlags"), -1))},
        {"flags beyond 32 bits", forgedToken(fieldsWith(QStringLiteral("subtypeFlags"), qint64(1) << 32))},
        {"a plain token with fields", forgedToken({{QStringLiteral("class"), QStringLiteral("KWToken")}, {QStringLiteral("type"), 1}})},
        {"nested too deep", archiveOf(QVariant::fromValue(AttributedString(QStringLiteral("a"), {{QStringLiteral("x"), deep}})))},
        {"too large", archiveOf(QVariant::fromValue(AttributedString(QString(1100 * 1024, QLatin1Char('a')))))},
    };
    ASSERT_TRUE(tokenStringFromArchive(good).has_value()) << "the forged attachment writes what a token writes";
    for (const auto &c : cases) {
        QString error;
        EXPECT_FALSE(tokenStringFromArchive(c.data, &error).has_value()) << c.name;
        EXPECT_FALSE(error.isEmpty()) << c.name;
    }
}

TEST(TokenString, ChangesOfOneTokenInOneTurnPostOneNotification)
{
    EventLoopTurn::finish();
    const auto month = OVDateToken::monthToken();
    const auto year = OVDateToken::yearToken();
    std::vector<const void *> senders;
    const NotificationObserver observer = NotificationCenter::defaultCenter().addObserver(
        KWTokenChangedNotification, nullptr, [&](const Notification &n) { senders.push_back(n.sender()); });

    month->setSubtype(0);
    month->setSubtype(1);
    month->setType(1);
    year->setTypeFlags(year->typeFlags());
    EXPECT_TRUE(senders.empty()) << "posted at the end of the turn";
    EventLoopTurn::finish();
    EXPECT_EQ(senders, (std::vector<const void *>{month.get(), year.get()}))
        << "one per token, also for a value set again";
}
