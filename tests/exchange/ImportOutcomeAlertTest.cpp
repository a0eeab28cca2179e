/*
 * Checks what the alert at the end of an import says, without running an import. Each case fills
 * an ImportReport by hand and passes it to ImportOutcomeAlert::present while a scripted prompter
 * answers in the user's place. The alert it records is then searched for sentences built from
 * localized keys and their arguments. What the cases pin is therefore which sentence is chosen and
 * which numbers go into it; the two fragments written out in full are plural forms that must not
 * appear for one.
 */
#include "exchange/ExchangeConstants.h"
#include "exchange/import/ImportOutcomeAlert.h"
#include "exchange/import/ImportReport.h"
#include "exchange/import/ImportTexts.h"
#include "platform/prompt/ScopedPrompter.h"
#include "platform/prompt/ScriptedPrompter.h"
#include "platform/strings/LocalizedString.h"
#include "platform/strings/StringFormat.h"

#include <gtest/gtest.h>

namespace {

// Positions run on from `first` without gaps and share one copy count, so cutSeries(21, 80, 0)
// gives series 21 to 100, none of which brought a copy.
QList<CutSeries> cutSeries(int first, int count, int copies)
{
    QList<CutSeries> cut;
    for (int position = first; position < first + count; ++position)
        cut.append({position, copies});
    return cut;
}

QString text(const QString &key, const QVariantList &arguments = {})
{
    return stringWithFormat(ovString(key), arguments);
}

} // namespace

// What the alert at an import's end says: one thing in the words for one,
// never that nothing was found beside what was, and every series cut short
// counted, those that brought no copies too.
TEST(ImportOutcomeAlert, SaysWhatCameInAndWhatDidNotInWordsForItsNumber)
{
    ImportReport oneCopy;
    oneCopy.created = 1;
    oneCopy.expandedSeries = 1;
    oneCopy.cutSeries = cutSeries(1, 1, 1);
    ImportReport nothingButACutSeries;
    nothingButACutSeries.expandedSeries = 1;
    nothingButACutSeries.cutSeries = cutSeries(1, 1, 0);
    // Twenty series of 5000 copies make the 100,000 events created, and the 80 series after them
    // got nothing, so this one report needs both the cut and the uncopied sentence.
    ImportReport copiesRanOut;
    copiesRanOut.created = 20 * 5000;
    copiesRanOut.expandedSeries = 100;
    copiesRanOut.cutSeries = cutSeries(1, 20, 5000) + cutSeries(21, 80, 0);
    // With room for 3 events, three came in and the one at position 4 did not.
    ImportReport oneLeftOut;
    oneLeftOut.created = 3;
    oneLeftOut.leftOut = {4};
    oneLeftOut.mostEvents = 3;

    const struct
    {
        const char *name;
        ImportReport report;
        QString title;
        QStringList told;
        QStringList notTold;
    } cases[] = {
        {"one series with one copy", oneCopy, text(ImportSkippedRowsTitle, {"a.ics"}),
         {text(ImportCutOneSeriesMsg, {1, text(ImportCutSeriesOneCopyItem, {1})}), text(ImportExpandedOneSeriesMsg)},
         {QStringLiteral("1 repeating events"), QStringLiteral("(1 copies)")}},
        {"a series that brought nothing", nothingButACutSeries, text(ImportSkippedRowsTitle, {"a.ics"}),
         {text(ImportUncopiedOneSeriesMsg, {1, 1})},
         {text(ImportFoundNoEventsTitle, {"a.ics"}), ovString(ImportFoundNoEventsMsg)}},
        {"copies that ran out", copiesRanOut, text(ImportSkippedRowsTitle, {"a.ics"}),
         {text(ImportCutSeriesMsg, {20, ImportTexts::namedList(cutSeries(1, 20, 5000), [](const CutSeries &series) {
                                        // Items here carry their own copy count, while the
                                        // uncopied list below gives bare positions: of its 80 it
                                        // names the first 20, 21 to 40, and leaves 60 to the
                                        // closing count.
                                        return text(ImportCutSeriesItem, {series.position, ImportTexts::number(5000)});
                                    })}),
          text(ImportUncopiedSeriesMsg, {80, text(QStringLiteral("ImportListAndMore"),
                                                  {QStringLiteral("21, 22, 23, 24, 25, 26, 27, 28, 29, 30, 31, 32, "
                                                                  "33, 34, 35, 36, 37, 38, 39, 40"),
                                                   60})})},
         {}},
        {"one event left out", oneLeftOut, text(ImportSkippedRowsTitle, {"a.ics"}),
         {text(ImportLeftOutOneMsg, {ImportTexts::number(3), 1, 4})},
         {}},
    };
    for (const auto &example : cases) {
        SCOPED_TRACE(example.name);
        // A new prompter for each case keeps the count of alerts at this report's own, and its
        // answer is queued before present() asks for one.
        ScriptedPrompter prompter;
        prompter.answerAlert(AlertAnswer::First);
        const ScopedPrompter scripted(prompter);
        ImportOutcomeAlert::present(example.report, QStringLiteral("a.ics"), nullptr);
        ASSERT_EQ(prompter.alerts().size(), 1u);
        const AlertRequest &alert = prompter.alerts().front();
        EXPECT_EQ(alert.messageText, example.title);
        // A sentence may stand in the title or in the text below it, so both are searched as one.
        const QString said = alert.messageText + u'\n' + alert.informativeText;
        for (const QString &told : example.told)
            EXPECT_TRUE(said.contains(told)) << told.toStdString() << "\nin\n" << said.toStdString();
        for (const QString &notTold : example.notTold)
            EXPECT_FALSE(said.contains(notTold)) << notTold.toStdString() << "\nin\n" << said.toStdString();
    }
}
