#include "exchange/calendars/BirthdayImportController.h"

#include "document/CalendarDocument.h"
#include "document/DocumentError.h"
#include "exchange/calendars/BirthdayRecords.h"
#include "exchange/calendars/DavAccountChooser.h"
#include "exchange/import/ImportControllers.h"
#include "exchange/import/ImportOutcomeAlert.h"
#include "exchange/import/ImportTexts.h"
#include "model/Calendar.h"
#include "platform/files/BoundedFile.h"
#include "platform/prompt/Prompter.h"
#include "platform/strings/LocalizedString.h"

#include <QFileInfo>
#include <QScopedValueRollback>

namespace {

struct ReadCards
{
    VCardFile cards;
    QString refusal;
    QString refusedPath;
};

void takeCards(VCardFile &into, const QByteArray &text, const std::atomic_bool &stop)
{
    const VCardFile cards = VCardReader::read(text, &stop);
    into.people.append(cards.people);
    into.skipped.append(cards.skipped);
}

ReadCards readFiles(const QStringList &paths, const std::atomic_bool &stop)
{
    ReadCards read;
    for (const QString &path : paths) {
        const std::variant<QByteArray, QString> bytes =
            BoundedFile::read(path, VCardReader::LargestText, BoundedFile::Links::Followed, &stop);
        if (const QString *refusal = std::get_if<QString>(&bytes)) {
            read.refusal = *refusal;
            read.refusedPath = path;
            return read;
        }
        takeCards(read.cards, std::get<QByteArray>(bytes), stop);
    }
    return read;
}

} // namespace

BirthdayImportController::BirthdayImportController(ImportControllers &hub)
    : m_hub(hub)
    , m_run(hub)
    , m_server(m_run)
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
        ovString(QStringLiteral("GenericStatusMsg")),
        [paths](const std::atomic_bool &stop) { return readFiles(paths, stop); });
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
    return importPeople(read->cards.people, read->cards.skipped,
                        paths.size() == 1 ? QFileInfo(paths.first()).fileName() : paths.join(QStringLiteral(", ")), {});
}

ImportReport BirthdayImportController::importFromServer(const DavAccount &account, CredentialStore &passwords,
                                                        const QStringList &books)
{
    const QScopedValueRollback inSequence(m_inImportSequence, true);
    const NestedSteps::Step steps = m_run.sequence();
    ImportReport report;
    VCardFile cards;
    const auto read = [&cards](const DavCollection &, const QByteArray &object, const std::atomic_bool &stop) {
        takeCards(cards, object, stop);
    };
    if (!m_server.fetch(account, passwords, books, read, report))
        return report;
    return importPeople(cards.people, cards.skipped, account.name(), report.collectionsElsewhere);
}

ImportReport BirthdayImportController::importFromServerSheets(CalendarImportPanels &panels, CredentialStore &keyring)
{
    const QScopedValueRollback inSequence(m_inImportSequence, true);
    const NestedSteps::Step exchanges = m_server.sequence();
    const NestedSteps::Step steps = m_run.sequence();
    DavAccountChooser chooser(panels, keyring, m_server, m_hub.sheetWindow());
    const std::optional<ChosenCollections> chosen = chooser.choose(DavAccount::Kind::AddressBooks);
    if (!chosen || chosen->names.isEmpty())
        return {};
    return importFromServer(chosen->account, chooser.passwords(), chosen->names);
}

ImportReport BirthdayImportController::importPeople(const QList<VCardPerson> &people, const QList<int> &skipped,
                                                    const QString &source, const QStringList &booksElsewhere)
{
    const QScopedValueRollback inSequence(m_inImportSequence, true);
    ImportReport report;
    report.collectionsElsewhere = booksElsewhere;
    CalendarDocument *document = m_hub.importTargetDocument();
    if (!document || !document->calendar())
        return report;
    const QList<ImportedEvent> birthdays =
        BirthdayRecords::events(people, document->calendar()->startDate().yearOfCommonEra());
    QList<int> undated;
    QList<int> nameless;
    for (const VCardPerson &person : people) {
        if (person.birthdayGiven && !person.birthday.isValid())
            undated.append(person.position);
        else if (person.birthday.isValid() && VCardReader::displayName(person).isEmpty())
            nameless.append(person.position);
    }
    AlertRequest question;
    question.window = m_hub.sheetWindow();
    question.style = AlertStyle::Informational;
    QStringList untaken{skippedCardsText(skipped, undated, nameless),
                        ImportTexts::collectionsElsewhere(booksElsewhere)};
    untaken.removeAll(QString());
    question.informativeText = untaken.join(QStringLiteral("\n\n"));
    if (birthdays.isEmpty()) {
        // Cards that give a birthday and make none were found all the same.
        question.messageText = ovString(undated.isEmpty() && nameless.isEmpty() ? QStringLiteral("ImportAddrBookEmptyImportMsg")
                                                                                : QStringLiteral("ImportAddrBookNoneAddedMsg"));
        Prompter::current().runAlert(question);
        report.invalidLines = skipped + undated + nameless;
        return report;
    }
    const int count = int(birthdays.size());
    question.messageText = ImportTexts::counted(QStringLiteral("ImportAddrBookConfirmOneMsg"),
                                                QStringLiteral("ImportAddrBookConfirmMsg"), count, {count});
    question.buttons = {QStringLiteral("OK"), QStringLiteral("Cancel")};
    if (Prompter::current().runAlert(question) != AlertAnswer::First) {
        report.cancelled = true;
        return report;
    }
    report = m_run.apply(birthdays, ImportedEventWriter::Existing::UpdatedKeepingTitles,
                         ImportTexts::counted(QStringLiteral("ImportAddrBookAddingOneBDay"),
                                              QStringLiteral("ImportAddrBookAddingBDays"), count, {count}));
    // The cards skipped and the books left out were told with the question.
    ImportOutcomeAlert::present(report, source, m_hub.sheetWindow());
    report.invalidLines = skipped + undated + nameless + report.invalidLines;
    report.collectionsElsewhere = booksElsewhere;
    return report;
}

QString BirthdayImportController::skippedCardsText(const QList<int> &damaged, const QList<int> &undated,
                                                   const QList<int> &nameless)
{
    QStringList texts;
    if (!damaged.isEmpty())
        texts.append(ImportTexts::counted(QStringLiteral("ImportSkippedOneCardMsg"), QStringLiteral("ImportSkippedCardsMsg"),
                                          damaged.size(),
                                          {ImportTexts::number(damaged.size()), ImportTexts::namedNumbers(damaged)}));
    if (!undated.isEmpty())
        texts.append(ImportTexts::counted(QStringLiteral("ImportUndatedOneCardMsg"), QStringLiteral("ImportUndatedCardsMsg"),
                                          undated.size(),
                                          {ImportTexts::number(undated.size()), ImportTexts::namedNumbers(undated)}));
    if (!nameless.isEmpty())
        texts.append(ImportTexts::counted(QStringLiteral("ImportNamelessOneCardMsg"), QStringLiteral("ImportNamelessCardsMsg"),
                                          nameless.size(),
                                          {ImportTexts::number(nameless.size()), ImportTexts::namedNumbers(nameless)}));
    return texts.join(QStringLiteral("\n\n"));
}
