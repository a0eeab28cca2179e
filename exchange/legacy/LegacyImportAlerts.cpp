#include "exchange/legacy/LegacyImportAlerts.h"

#include "exchange/ExchangeLog.h"
#include "exchange/legacy/readers/LegacyPicture.h"
#include "platform/prompt/Prompter.h"
#include "platform/strings/LocalizedString.h"
#include "platform/strings/StringFormat.h"

namespace {

// From this many on, the titles go to the log rather than into the alert.
constexpr int TitlesForTheLog = 11;
const QString ListSeparator = QStringLiteral(", ");

void showAlert(const QString &message, const QString &informative, QWidget *window)
{
    AlertRequest alert;
    alert.window = window;
    alert.messageText = message;
    alert.informativeText = informative;
    alert.buttons = {ovString(QStringLiteral("OK"))};
    Prompter::current().runAlert(alert);
}

QString formatted(const QString &key, const QVariantList &arguments)
{
    return stringWithFormat(ovString(key), arguments);
}

} // namespace

void LegacyImportAlerts::reportFailedEvents(const QStringList &titles, const QString &path, QWidget *window)
{
    if (titles.isEmpty())
        return;
    const QString name = LegacyPictureNames(path).sourceName();
    const QString message = formatted(QStringLiteral("SomeEventsCouldNotBeImportedTitle"), {name});
    if (titles.size() < TitlesForTheLog) {
        showAlert(message, formatted(QStringLiteral("SomeEventsCouldNotBeImportedList"), {titles.join(ListSeparator)}),
                  window);
        return;
    }
    showAlert(message, ovString(QStringLiteral("SomeEventsCouldNotBeImportedMsg")), window);
    qCInfo(exchangeLog, "%s",
           qPrintable(formatted(QStringLiteral("SomeEventsCouldNotBeImportedLog"), {name, titles.join(ListSeparator)})));
}

void LegacyImportAlerts::reportPictures(const QStringList &keptInOldFormat, const QStringList &notSaved,
                                        const QString &path, QWidget *window)
{
    QStringList details;
    if (!keptInOldFormat.isEmpty())
        details.append(formatted(QStringLiteral("PicturesKeptInOldFormatMsg"), {keptInOldFormat.join(ListSeparator)}));
    if (!notSaved.isEmpty())
        details.append(formatted(QStringLiteral("PicturesNotSavedMsg"), {notSaved.join(ListSeparator)}));
    if (details.isEmpty())
        return;
    showAlert(formatted(QStringLiteral("SomePicturesNotConvertedTitle"), {LegacyPictureNames(path).sourceName()}),
              details.join(QStringLiteral("\n\n")), window);
}
