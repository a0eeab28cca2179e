#include "model/UsersPictureFile.h"

#include "model/Calendar.h"
#include "model/ModelLog.h"
#include "platform/prompt/Prompter.h"
#include "platform/strings/LocalizedString.h"
#include "platform/strings/StringFormat.h"

#include <QFileInfo>

QString refusedPictureMessage(const QString &path)
{
    return stringWithFormat(ovString(QStringLiteral("PictureFileRefused")), {QFileInfo(path).fileName()});
}

QString refusedPictureReason(const QString &refusal)
{
    if (refusal.isEmpty())
        return ovString(QStringLiteral("PictureFileRefusedUnknown"));
    QString reason = refusal;
    reason[0] = reason[0].toUpper();
    return reason.endsWith(QLatin1Char('.')) ? reason : reason + QLatin1Char('.');
}

QString takeUsersPictureFile(Calendar &calendar, const QString &path)
{
    QString refusal;
    const QString name = calendar.addImageFile(path, &refusal);
    if (!name.isEmpty())
        return name;
    qCWarning(modelLog, "takeUsersPictureFile: \"%s\" is refused: %s", qPrintable(path), qPrintable(refusal));
    AlertRequest request;
    request.style = AlertStyle::Warning;
    request.messageText = refusedPictureMessage(path);
    request.informativeText = refusedPictureReason(refusal);
    Prompter::current().runAlert(request);
    return {};
}
