#include "exchange/import/ImportOutcomeAlert.h"

#include "exchange/ExchangeConstants.h"
#include "exchange/import/ImportReport.h"
#include "platform/prompt/Prompter.h"
#include "platform/strings/LocalizedString.h"
#include "platform/strings/StringFormat.h"

#include <QStringList>

namespace {

// A long list names its first items and counts the rest: a file may hold a
// hundred thousand of them.
constexpr int NamedItems = 20;

template<typename Item, typename Naming>
QString namedList(const QList<Item> &items, Naming name)
{
    QStringList names;
    for (const Item &item : items.mid(0, NamedItems))
        names.append(name(item));
    const QString named = names.join(QStringLiteral(", "));
    if (items.size() <= NamedItems)
        return named;
    return stringWithFormat(ovString(ImportMoreItems), {named, int(items.size() - NamedItems)});
}

QString linesText(const QString &key, const QList<int> &lines)
{
    return lines.isEmpty() ? QString()
                           : stringWithFormat(ovString(key), {namedList(lines, [](int line) { return QString::number(line); })});
}

QString cutSeriesText(const QList<CutSeries> &cut)
{
    if (cut.isEmpty())
        return {};
    const QString list = namedList(cut, [](const CutSeries &series) {
        return stringWithFormat(ovString(ImportCutSeriesItem), {series.position, series.copies});
    });
    return stringWithFormat(ovString(ImportCutSeriesMsg), {int(cut.size()), list});
}

} // namespace

void ImportOutcomeAlert::present(const ImportReport &report, const QString &sourceName, QWidget *window)
{
    if (report.cancelled || report.refusal)
        return;
    QStringList details{linesText(ImportInvalidRowsMsg, report.invalidLines),
                        linesText(ImportDroppedRulesMsg, report.droppedRuleLines), cutSeriesText(report.cutSeries)};
    details.removeAll(QString());
    // Events that came in, but not as they were written.
    QStringList changes;
    if (report.expandedSeries > 0)
        changes.append(stringWithFormat(ovString(ImportExpandedSeriesMsg), {report.expandedSeries}));
    if (!report.unknownZones.isEmpty())
        changes.append(stringWithFormat(ovString(ImportUnknownZonesMsg),
                                        {namedList(report.unknownZones, [](const QString &zone) { return zone; })}));
    AlertRequest alert;
    alert.window = window;
    alert.buttons = {ovString(QStringLiteral("OK"))};
    if (report.validRows() == 0) {
        alert.messageText = stringWithFormat(ovString(ImportFoundNoEventsTitle), {sourceName});
        details.prepend(ovString(ImportFoundNoEventsMsg));
    } else if (report.outside > 0) {
        alert.messageText = ovString(ImportedEventsWereBeforeCalendarStartTitle);
        details.prepend(ovString(ImportedEventsWereBeforeCalendarStartMsg));
    } else if (!details.isEmpty()) {
        alert.messageText = stringWithFormat(ovString(ImportSkippedRowsTitle), {sourceName});
    } else if (!changes.isEmpty()) {
        alert.messageText = stringWithFormat(ovString(ImportChangedEventsTitle), {sourceName});
        alert.style = AlertStyle::Informational;
    } else {
        return;
    }
    alert.informativeText = (details + changes).join(QStringLiteral("\n\n"));
    Prompter::current().runAlert(alert);
}
