/*
 * Turns what an import of old files gathered into alerts for the user, at most one for a call.
 * Each public method builds its texts first, returns without an alert when there is nothing to
 * tell, and otherwise names the source file in the title. For a document's report, what was left
 * out and what came in changed are collected separately, because the title depends on whether
 * anything was left out. No state is kept between calls, and the report is only read.
 */
#include "exchange/legacy/LegacyImportAlerts.h"

#include "exchange/ExchangeConstants.h"
#include "exchange/ExchangeLog.h"
#include "exchange/import/ImportTexts.h"
#include "exchange/import/ImportedTitle.h"
#include "exchange/legacy/OV4ImportReport.h"
#include "exchange/legacy/readers/LegacyPicture.h"
#include "exchange/legacy/readers/LegacyReadLimits.h"
#include "platform/prompt/Prompter.h"
#include "platform/strings/LocalizedString.h"
#include "platform/strings/StringFormat.h"

namespace {

// From this many on, the titles go to the log rather than into the alert.
constexpr int TitlesForTheLog = 11;
const QString ListSeparator = QStringLiteral(", ");

// The alerts here all pass through this function with OK as the single button, so there is no
// answer to hand back to the caller.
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

QString named(const QStringList &names)
{
    return ImportTexts::namedList(names, [](const QString &name) { return name; });
}

// An empty list gives an empty string instead of a sentence about no events. Callers can therefore
// put the result into their list unasked, as long as they drop the empty strings afterwards.
QString eventsText(const QString &key, const QList<int> &numbers)
{
    return numbers.isEmpty() ? QString() : formatted(key, {ImportTexts::namedNumbers(numbers)});
}

// The order of the blocks is the order in which the user reads the paragraphs. A new reason for
// leaving something out belongs here and not in changeTexts, since an entry here also changes the
// alert's title.
QStringList leftOutTexts(const OV4ImportReport &report)
{
    QStringList texts{eventsText(QStringLiteral("OldDocumentDamagedEventsMsg"), report.damagedEventNumbers),
                      eventsText(QStringLiteral("OldDocumentUnmadeKindsMsg"), report.unmadeKindNumbers)};
    if (!report.unreadEventNumbers.isEmpty())
        texts.append(formatted(QStringLiteral("OldDocumentUnreadEventsMsg"),
                               {ImportTexts::number(MaximumLegacyHunks), ImportTexts::namedNumbers(report.unreadEventNumbers)}));
    if (report.damagedIndex)
        texts.append(ovString(QStringLiteral("OldDocumentDamagedIndexMsg")));
    // The number of events picks between the wording for one and the wording for several; the
    // limit of the import is passed along so that the text can give the reason with the numbers.
    if (!report.leftOutEventNumbers.isEmpty())
        texts.append(ImportTexts::counted(ImportLeftOutOneMsg, ImportLeftOutMsg, report.leftOutEventNumbers.size(),
                                          {ImportTexts::number(report.mostEvents),
                                           ImportTexts::number(report.leftOutEventNumbers.size()),
                                           ImportTexts::namedNumbers(report.leftOutEventNumbers)}));
    // Built in two layers: each shortened series gets its own item with its position and number of
    // copies, and the joined items then fill a single message.
    if (!report.cutRepeats.isEmpty())
        texts.append(formatted(QStringLiteral("OldDocumentCutRepeatsMsg"),
                               {ImportTexts::namedList(report.cutRepeats, [](const CutSeries &cut) {
                                   return ImportTexts::counted(QStringLiteral("OldDocumentCutRepeatOneDayItem"),
                                                               QStringLiteral("OldDocumentCutRepeatItem"), cut.copies,
                                                               {cut.position, ImportTexts::number(cut.copies)});
                               })}));
    // Removes what eventsText gave for empty lists. Without this the caller would find the list
    // filled even for a clean import and show an alert with blank paragraphs.
    texts.removeAll(QString());
    return texts;
}

// Events told here did come into the document, only without their picture or with a shortened
// title, which is why they are kept out of leftOutTexts.
QStringList changeTexts(const OV4ImportReport &report)
{
    QStringList texts{eventsText(QStringLiteral("OldDocumentWithoutPicturesMsg"), report.withoutPictureNumbers)};
    if (!report.cutTitleNumbers.isEmpty())
        texts.append(formatted(QStringLiteral("OldDocumentCutTitlesMsg"),
                               {ImportTexts::number(ImportedTitle::Longest), ImportTexts::namedNumbers(report.cutTitleNumbers)}));
    texts.removeAll(QString());
    return texts;
}

} // namespace

void LegacyImportAlerts::reportFailedEvents(const QStringList &titles, const QString &path, QWidget *window)
{
    if (titles.isEmpty())
        return;
    const QString name = LegacyPictureNames(path).sourceName();
    const QString message = formatted(QStringLiteral("SomeEventsCouldNotBeImportedTitle"), {name});
    // Ten titles are still listed in the alert, since 10 is less than 11; with eleven the alert
    // carries only the general message and the titles go to the log.
    if (titles.size() < TitlesForTheLog) {
        showAlert(message, formatted(QStringLiteral("SomeEventsCouldNotBeImportedList"), {titles.join(ListSeparator)}),
                  window);
        return;
    }
    showAlert(message, ovString(QStringLiteral("SomeEventsCouldNotBeImportedMsg")), window);
    // The finished text is passed as an argument to "%s", so a percent sign in a title is printed
    // and not taken as a format.
    qCInfo(exchangeLog, "%s",
           qPrintable(formatted(QStringLiteral("SomeEventsCouldNotBeImportedLog"), {name, titles.join(ListSeparator)})));
}

// Both kinds of trouble share one alert, as paragraphs with a blank line between them. Pictures
// kept in the old format were written to disk all the same; only those in notSaved have no file.
void LegacyImportAlerts::reportPictures(const QStringList &keptInOldFormat, const QStringList &notSaved,
                                        const QString &path, QWidget *window)
{
    QStringList details;
    if (!keptInOldFormat.isEmpty())
        details.append(formatted(QStringLiteral("PicturesKeptInOldFormatMsg"), {named(keptInOldFormat)}));
    if (!notSaved.isEmpty())
        details.append(formatted(QStringLiteral("PicturesNotSavedMsg"), {named(notSaved)}));
    if (details.isEmpty())
        return;
    showAlert(formatted(QStringLiteral("SomePicturesNotConvertedTitle"), {LegacyPictureNames(path).sourceName()}),
              details.join(QStringLiteral("\n\n")), window);
}

void LegacyImportAlerts::reportEventsLeftOut(const OV4ImportReport &report, const QString &path, QWidget *window)
{
    if (report.cancelled)
        return;
    const QStringList leftOut = leftOutTexts(report);
    const QStringList changes = changeTexts(report);
    if (leftOut.isEmpty() && changes.isEmpty())
        return;
    const QString name = LegacyPictureNames(path).sourceName();
    // One thing left out is enough for the title about skipped items, even when changes are told
    // too. A report with only two cut titles gets the title about changed events; add one damaged
    // record and the other title is used, with the damaged record told first.
    showAlert(formatted(leftOut.isEmpty() ? ImportChangedEventsTitle : ImportSkippedRowsTitle, {name}),
              (leftOut + changes).join(QStringLiteral("\n\n")), window);
}
