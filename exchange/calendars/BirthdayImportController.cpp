#include "exchange/calendars/BirthdayImportController.h"

#include "document/CalendarDocument.h"
#include "document/DocumentError.h"
#include "exchange/calendars/BirthdayRecords.h"
#include "exchange/calendars/BoundedFile.h"
#include "exchange/calendars/DavAccountChooser.h"
#include "exchange/import/ImportControllers.h"
#include "model/Calendar.h"
#include "platform/prompt/Prompter.h"
#include "platform/strings/LocalizedString.h"
#include "platform/strings/StringFormat.h"

#include <QScopedValueRollback>

namespace {

struct ReadCards
{
    VCardFile cards;
    QString refusal;
    QString refusedPath;
};

ReadCards readFiles(const QStringList &paths)
{
    ReadCards read;
    for (const QString &path : paths) {
        const std::variant<QByteArray, QString> bytes = BoundedFile::read(path, VCardReader::LargestText);
        if (const QString *refusal = std::get_if<QString>(&bytes)) {
            read.refusal = *refusal;
            read.refusedPath = path;
            return read;
        }
        const VCardFile cards = VCardReader::read(std::get<QByteArray>(bytes));
        read.cards.people.append(cards.people);
        read.cards.skipped.append(cards.skipped);
    }
    return read;
}

} // namespace

BirthdayImportController::BirthdayImportController(ImportControllers &hub)
    : m_hub(hub)
    , m_run(hub)
    , m_server(hub)
{
}

void BirthdayImportController::importCancel()
{
    m_server.stop();
    m_run.cancel();
}

ImportReport BirthdayImportController::importFromFiles(const QStringList &paths)
{
    const QScopedValueRollback inSequence(m_inImportSequence, true);
    const std::optional<ReadCards> read = m_run.readOffMainThread<ReadCards>(
        ovString(QStringLiteral("GenericStatusMsg")), [paths](const std::atomic_bool &) { return readFiles(paths); });
    if (!read)
        return m_run.unread();
    ImportReport report;
    if (!read->refusal.isEmpty()) {
        const DocumentError refusal =
            DocumentError::make(DocumentErrorCode::EventFileUnreadable, read->refusedPath, read->refusal);
        refusal.present();
        report.refusal = refusal;
        return report;
    }
    return importPeople(read->cards.people, read->cards.skipped);
}

ImportReport BirthdayImportController::importFromServer(const DavAccount &account, CredentialStore &passwords,
                                                        const QStringList &books)
{
    const QScopedValueRollback inSequence(m_inImportSequence, true);
    ImportReport report;
    const std::optional<DavFetch> fetched = m_server.fetch(account, passwords, books, report);
    if (!fetched)
        return report;
    VCardFile cards;
    for (const QList<QByteArray> &objects : fetched->objects) {
        for (const QByteArray &object : objects) {
            const VCardFile read = VCardReader::read(object);
            cards.people.append(read.people);
            cards.skipped.append(read.skipped);
        }
    }
    return importPeople(cards.people, cards.skipped);
}

ImportReport BirthdayImportController::importFromServerSheets(CalendarImportPanels &panels, CredentialStore &keyring)
{
    const QScopedValueRollback inSequence(m_inImportSequence, true);
    DavAccountChooser chooser(panels, keyring, m_server, m_hub.sheetWindow());
    const std::optional<ChosenCollections> chosen = chooser.choose(DavAccount::Kind::AddressBooks);
    if (!chosen || chosen->names.isEmpty())
        return {};
    return importFromServer(chosen->account, chooser.passwords(), chosen->names);
}

ImportReport BirthdayImportController::importPeople(const QList<VCardPerson> &people, const QList<int> &skipped)
{
    const QScopedValueRollback inSequence(m_inImportSequence, true);
    ImportReport report;
    CalendarDocument *document = m_hub.importTargetDocument();
    if (!document || !document->calendar())
        return report;
    const QList<ImportedEvent> birthdays =
        BirthdayRecords::events(people, document->calendar()->startDate().yearOfCommonEra());
    AlertRequest question;
    question.window = m_hub.sheetWindow();
    question.style = AlertStyle::Informational;
    if (birthdays.isEmpty()) {
        question.messageText = ovString(QStringLiteral("ImportAddrBookEmptyImportMsg"));
        Prompter::current().runAlert(question);
        report.invalidLines = skipped;
        return report;
    }
    question.messageText =
        stringWithFormat(ovString(QStringLiteral("ImportAddrBookConfirmMsg")), {int(birthdays.size())});
    question.buttons = {QStringLiteral("OK"), QStringLiteral("Cancel")};
    if (Prompter::current().runAlert(question) != AlertAnswer::First) {
        report.cancelled = true;
        return report;
    }
    report = m_run.apply(birthdays, ImportedEventWriter::Existing::UpdatedKeepingTitles,
                         stringWithFormat(ovString(QStringLiteral("ImportAddrBookAddingBDays")), {int(birthdays.size())}));
    report.invalidLines = skipped + report.invalidLines;
    return report;
}
