#include "exchange/calendars/ServerFetch.h"

#include "document/DocumentError.h"
#include "exchange/import/ImportControllers.h"
#include "platform/strings/LocalizedString.h"
#include "platform/strings/StringFormat.h"

#include <QTimer>

namespace {

// How often the status panel is looked at while the exchange waits.
constexpr int StatusPanelPollMilliseconds = 50;

} // namespace

ServerFetch::ServerFetch(ImportControllers &hub)
    : m_hub(hub)
{
}

std::variant<QList<DavCollection>, DavError> ServerFetch::list(const DavAccount &account, CredentialStore &passwords)
{
    const NestedSteps::Step exchange = sequence();
    return DavSources::list(account, passwords, &m_stop);
}

std::optional<DavFetch> ServerFetch::fetch(const DavAccount &account, CredentialStore &passwords,
                                           const QStringList &names, ImportReport &report)
{
    const NestedSteps::Step exchange = sequence();
    StatusPanel &panel = m_hub.statusPanel();
    m_hub.resetStatusPanel();
    panel.setMessage(stringWithFormat(ovString(QStringLiteral("ImportFetchingFromServer")), {account.name()}));
    panel.show(m_hub.sheetWindow());
    // The exchange turns the event loop while it waits; the panel's button
    // is looked at meanwhile.
    QTimer polling;
    QObject::connect(&polling, &QTimer::timeout, &polling, [&panel] { panel.poll(); });
    polling.start(StatusPanelPollMilliseconds);
    std::variant<DavFetch, DavError> fetched = DavSources::fetch(account, passwords, names, &m_stop);
    polling.stop();
    panel.orderOut();
    if (const DavError *failed = std::get_if<DavError>(&fetched)) {
        if (failed->stopped) {
            report.cancelled = true;
        } else {
            report.refusal = DavSources::refusal(*failed);
            report.refusal->present();
        }
        return std::nullopt;
    }
    return std::get<DavFetch>(std::move(fetched));
}
