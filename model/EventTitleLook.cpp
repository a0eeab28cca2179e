#include "model/EventTitleLook.h"

#include "platform/archive/Archive.h"
#include "platform/text/TextConstants.h"
#include "platform/text/UserFont.h"

namespace {

const QString FontDataKey = QStringLiteral("EventTitleFontData");
const QString ColorDataKey = QStringLiteral("EventTitleColorData");
const QString AlignmentNumberKey = QStringLiteral("EventTitleAlignmentNumber");

template<typename T>
std::optional<T> unarchived(const QVariant &data)
{
    if (data.typeId() != QMetaType::QByteArray)
        return std::nullopt;
    const std::optional<QVariant> value = Archive::decode(data.toByteArray());
    if (!value || value->metaType() != QMetaType::fromType<T>())
        return std::nullopt;
    return value->value<T>();
}

std::optional<TextAlignment> alignmentFromNumber(const QVariant &number)
{
    const int id = number.typeId();
    if (id != QMetaType::Int && id != QMetaType::LongLong && id != QMetaType::UInt && id != QMetaType::ULongLong)
        return std::nullopt;
    const qlonglong code = number.toLongLong();
    if (code < qlonglong(TextAlignment::Left) || code > qlonglong(TextAlignment::Natural))
        return std::nullopt;
    return TextAlignment(code);
}

} // namespace

EventTitleLook EventTitleLook::factory()
{
    return {userFontOfSize(FactoryPointSize), QColor(Qt::black), std::nullopt};
}

AttributedString EventTitleLook::appliedTo(AttributedString title) const
{
    if (font)
        title.setAttribute(*font, FontAttributeName);
    if (color)
        title.setAttribute(*color, ForegroundColorAttributeName);
    if (alignment) {
        ParagraphStyle style = paragraphStyleAtStart(title);
        style.alignment = *alignment;
        title.setAttribute(QVariant::fromValue(style), ParagraphStyleAttributeName);
    }
    return title;
}

ParagraphStyle EventTitleLook::paragraphStyleAtStart(const AttributedString &title)
{
    const QVariant style = title.isEmpty() ? QVariant() : title.attributeAt(ParagraphStyleAttributeName, 0);
    if (style.metaType() == QMetaType::fromType<ParagraphStyle>())
        return style.value<ParagraphStyle>();
    return ParagraphStyle::defaultParagraphStyle();
}

EventTitleLook EventTitleLook::ofTitle(const AttributedString &title)
{
    EventTitleLook look;
    if (title.isEmpty())
        return look;
    const AttributedString::Attributes attributes = title.attributesAt(0);
    const QVariant font = attributes.value(FontAttributeName);
    if (font.metaType() == QMetaType::fromType<QFont>())
        look.font = font.value<QFont>();
    const QVariant color = attributes.value(ForegroundColorAttributeName);
    if (color.metaType() == QMetaType::fromType<QColor>())
        look.color = color.value<QColor>();
    const QVariant style = attributes.value(ParagraphStyleAttributeName);
    if (style.metaType() == QMetaType::fromType<ParagraphStyle>())
        look.alignment = style.value<ParagraphStyle>().alignment;
    return look;
}

EventTitleLook EventTitleLook::fromTextFontDictionary(const QVariantMap &textFont)
{
    EventTitleLook look;
    look.font = unarchived<QFont>(textFont.value(FontDataKey));
    look.color = unarchived<QColor>(textFont.value(ColorDataKey));
    if (look.color && !look.color->isValid())
        look.color.reset();
    look.alignment = alignmentFromNumber(textFont.value(AlignmentNumberKey));
    return look;
}

QVariantMap EventTitleLook::textFontDictionary() const
{
    QVariantMap textFont;
    if (font) {
        if (const std::optional<QByteArray> data = Archive::encode(*font))
            textFont.insert(FontDataKey, *data);
    }
    if (color) {
        if (const std::optional<QByteArray> data = Archive::encode(*color))
            textFont.insert(ColorDataKey, *data);
    }
    if (alignment)
        textFont.insert(AlignmentNumberKey, int(*alignment));
    return textFont;
}
