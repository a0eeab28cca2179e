#include "elements/tokenviews/TokenMimeData.h"

#include "elements/ElementsLogging.h"
#include "elements/tokens/TokenConstants.h"
#include "elements/tokens/TokenString.h"
#include "platform/text/TextConstants.h"

#include <QMimeData>

namespace {

QString withoutTokenCharacters(QString text)
{
    text.remove(QChar(TokenMarkerCharacter));
    text.remove(QChar(AttachmentCharacter));
    return text;
}

} // namespace

QMimeData *TokenMimeData::mimeDataForText(const AttributedString &text)
{
    auto *data = new QMimeData;
    if (const std::optional<QByteArray> archive = tokenStringArchive(text))
        data->setData(KWTokenStringPBType, *archive);
    data->setText(withoutTokenCharacters(plainTextWithParams(text, {})));
    return data;
}

std::optional<AttributedString> TokenMimeData::tokenText(const QMimeData *data)
{
    if (!data || !data->hasFormat(KWTokenStringPBType))
        return std::nullopt;
    QString error;
    std::optional<AttributedString> text = tokenStringFromArchive(data->data(KWTokenStringPBType), &error);
    if (!text)
        qCWarning(elementsLog) << "TokenMimeData::tokenText: refused pasted token text:" << error;
    return text;
}

QString TokenMimeData::plainText(const QMimeData *data)
{
    return data ? withoutTokenCharacters(data->text()) : QString();
}
