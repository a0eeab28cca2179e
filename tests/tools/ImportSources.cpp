/*
 * Holds the table of sources the import tool accepts and the functions behind it. The caller finds
 * a row by its option and calls its `run` with the hub and the parsed arguments; that function
 * picks the matching controller from the hub and hands back an ImportReport. What stops an import
 * here, such as a password file that cannot be opened, travels in the report's `refusal` rather
 * than as an exception. The two server sources share importServerAccount(), which builds the
 * account and its password store first and then either lists the collections or runs the import
 * passed to it.
 */
#include "ImportSources.h"

#include "ImportEventsArguments.h"

#include "document/CalendarDocument.h"
#include "exchange/calendars/CredentialStore.h"
#include "exchange/calendars/DavAccount.h"
#include "exchange/calendars/DavSources.h"
#include "exchange/calendars/SystemCalendarImportController.h"
#include "exchange/eventfile/EventFileImportController.h"
#include "exchange/import/ImportControllers.h"
#include "exchange/import/ImportReport.h"
#include "exchange/legacy/ImportOV4Controller.h"
#include "model/Calendar.h"
#include "platform/files/RunTemporaryFolder.h"
#include "platform/files/UserPictureLibrary.h"
#include "platform/strings/LocalizedString.h"

#include <QDir>
#include <QFile>

#include <algorithm>
#include <cstdio>
#include <functional>

namespace {

// The format follows the flag alone; neither the file's name nor its content is looked at here.
// One file is read, from `sourceValue`.
ImportReport importTextFile(ImportControllers &hub, const ImportEventsArguments &arguments)
{
    return hub.eventFileImportController().importFromTextFile(
        arguments.sourceValue, arguments.tabSeparated ? EventFileFormat::TabSeparated : EventFileFormat::CommaSeparated);
}

// Where the new folder of a document's pictures goes: the folder asked for,
// else where the program's answer to the library question puts it.
QString pictureBase(const ImportEventsArguments &arguments)
{
    // mkpath() makes missing parent folders too and succeeds when the folder is there already. A
    // folder that cannot be made gives an empty string, with no fallback to the library or the
    // temporary folder.
    if (!arguments.picturesFolder.isEmpty())
        return QDir().mkpath(arguments.picturesFolder) ? arguments.picturesFolder : QString();
    // Reached only when no folder was asked for. Either branch creates its folder if it is
    // missing, so calling this function has an effect on the disk.
    return arguments.noLibrary ? RunTemporaryFolder::tempPicturePath(CreateIfMissing::Yes)
                               : userOrvanePicturesPath(CreateIfMissing::Yes);
}

// Runs the importer of the previous version's documents and translates its own report into the one
// the other sources return, so that the caller can treat them alike.
ImportReport importPreviousVersionDocument(ImportControllers &hub, const ImportEventsArguments &arguments)
{
    ImportReport report;
    // Without a target document the report goes back empty: nothing created and no refusal.
    if (!hub.importTargetDocument())
        return report;
    // The importer lives for this call only, so what is wanted from its result is copied into
    // `report` before returning.
    ImportOV4Controller importer(hub);
    // The picture folder is passed as a function, not as a path, because pictureBase() creates
    // folders when it runs; calling it here would create one before the importer had looked at the
    // file.
    const OV4ImportReport old =
        importer.importOV4FileIntoFolder(arguments.sourceValue, [&arguments] { return pictureBase(arguments); },
                                         arguments.noLibrary ? ImportOV4Controller::PictureDestination::OtherFolder
                                                             : ImportOV4Controller::PictureDestination::Library);
    // A file that did not open is a refusal with its path and a localized reason. The counts below
    // are skipped and stay as a new report has them.
    if (!old.opened) {
        DocumentError refusal;
        refusal.filePath = arguments.sourceValue;
        refusal.localizedFailureReason = ovString(QStringLiteral("NotAPreviousVersionDocument"));
        report.refusal = refusal;
        return report;
    }
    // Notes count as created too: 12 events and 3 notes give 15. The cast narrows Qt's 64-bit list
    // sizes to the report's int.
    report.created = int(old.events.size() + old.notes.size());
    // Records that came in as nothing, each once, in the file's order.
    report.invalidLines = old.failedEventNumbers + old.damagedEventNumbers + old.unmadeKindNumbers;
    // The three lists are joined end to end, so only sorting brings back the file's order: failed
    // 4 and 9, damaged 2 and unmade 7 join as 4, 9, 2, 7 and become 2, 4, 7, 9.
    std::sort(report.invalidLines.begin(), report.invalidLines.end());
    report.outside = old.outside;
    // Events past a limit of the import: past what it adds, past the parts
    // it reads.
    report.leftOut = old.leftOutEventNumbers + old.unreadEventNumbers;
    report.cutSeries = old.cutRepeats;
    // Cancelling is a mark beside the counts, not a refusal; the figures above are copied either
    // way.
    report.cancelled = old.cancelled;
    return report;
}

// Shared by the file and the server import of calendars, so that --update means the same for both.
ImportedEventWriter::Existing existingEvents(const ImportEventsArguments &arguments)
{
    return arguments.update ? ImportedEventWriter::Existing::Updated : ImportedEventWriter::Existing::Copied;
}

// All the values go to the controller in one call, which gives one report for the whole set
// instead of one for each file.
ImportReport importCalendarFiles(ImportControllers &hub, const ImportEventsArguments &arguments)
{
    return hub.systemCalendarImportController().importFromFiles(arguments.sourceValues, existingEvents(arguments));
}

// No choice between updating and copying is passed on, so `arguments.update` has no effect on
// cards.
ImportReport importCardFiles(ImportControllers &hub, const ImportEventsArguments &arguments)
{
    return hub.birthdayImportController().importFromFiles(arguments.sourceValues);
}

// A holiday list by its file, or by the name of a category the program offers.
ImportReport importHolidayList(ImportControllers &hub, const ImportEventsArguments &arguments)
{
    // The value is first taken as a holiday file. A category of the same name then replaces it, so
    // a name the program offers wins over a file called the same; the loop does not stop early, so
    // the last match would count.
    HolidayCategory chosen(arguments.sourceValue);
    for (const HolidayCategory &category : HolidayCategory::loadCategories())
        if (category.name() == arguments.sourceValue)
            chosen = category;
    // The calendar is needed before the import itself, since the category's holidays are worked
    // out against it.
    CalendarDocument *document = hub.importTargetDocument();
    if (!document || !document->calendar())
        return {};
    // Must come before the import: importHolidays() receives only the category and no list of
    // ticks, so the choice has to be set on the category's holidays by then.
    HolidayCategory::selectHolidays(chosen.holidays(*document->calendar()), HolidayTicks(arguments.tick),
                                    *document->calendar());
    return hub.holidayImportController().importHolidays(chosen);
}

// The path is handed on unread; the holiday controller also takes this text form and reports on
// it.
ImportReport importOV4EventText(ImportControllers &hub, const ImportEventsArguments &arguments)
{
    return hub.holidayImportController().importOV4EventText(arguments.sourceValue);
}

// The account the options describe, its password read from its file into a
// store of this run only.
std::optional<DavAccount> serverAccount(const ImportEventsArguments &arguments, DavAccount::Kind kind,
                                        MemoryCredentialStore &passwords, ImportReport &report)
{
    DavAccount account;
    account.kind = kind;
    account.address = QUrl(arguments.sourceValue);
    account.user = arguments.user;
    account.caFile = arguments.caFile;
    account.plainHttpOnLoopback = arguments.plainHttpLoopback;
    // A password file that cannot be opened ends the import before any account is returned. The
    // refusal names that file and the system's reason, and the empty optional tells the caller to
    // stop.
    QFile file(arguments.passwordFile);
    if (!file.open(QIODevice::ReadOnly)) {
        report.refusal = DocumentError::make(DocumentErrorCode::EventFileUnreadable, arguments.passwordFile,
                                             file.errorString());
        return std::nullopt;
    }
    QString password = QString::fromUtf8(file.readAll());
    // Only line ends at the end of the text go, one character a round: "abc\r\n" loses the line
    // feed, then the carriage return. Spaces and inner line breaks stay part of the password, and
    // an empty file gives an empty password, not a refusal.
    while (password.endsWith(u'\n') || password.endsWith(u'\r'))
        password.chop(1);
    // Filed under the account's name, which is asked for only after the fields above are set.
    passwords.setPassword(account.name(), password);
    return account;
}

// With --list, the names of the account's collections, one a line.
bool listed(const DavAccount &account, MemoryCredentialStore &passwords, ImportReport &report)
{
    // The result is either the collections or an error, so exactly one of the two paths below
    // applies.
    const std::variant<QList<DavCollection>, DavError> collections = DavSources::list(account, passwords);
    if (const DavError *failed = std::get_if<DavError>(&collections)) {
        // A failed listing still counts as handled: the reason goes into the report, and the true
        // returned keeps the caller from going on to import.
        report.refusal = DavSources::refusal(*failed);
        return true;
    }
    for (const DavCollection &collection : std::get<QList<DavCollection>>(collections))
        std::printf("%s\n", collection.name.toUtf8().constData());
    // True also when the account has no collections and nothing was printed. The constant result
    // lets the caller join this call to its condition with &&.
    return true;
}

// A server source: the account the options describe, then its collections
// listed, or `import` run on it.
ImportReport importServerAccount(const ImportEventsArguments &arguments, DavAccount::Kind kind,
                                 const std::function<ImportReport(const DavAccount &, CredentialStore &)> &import)
{
    ImportReport report;
    // The store ends with this call, and `import` gets it by reference, so an import must be
    // finished with it when it returns.
    MemoryCredentialStore passwords;
    const std::optional<DavAccount> account = serverAccount(arguments, kind, passwords, report);
    // The order of the tests matters: listed() dereferences the account, so a missing one has to
    // end the condition first. The report returned holds a refusal, or nothing when the listing
    // went well.
    if (!account || (arguments.listCollections && listed(*account, passwords, report)))
        return report;
    // From here the import's own report is the result; the local one is dropped.
    return import(*account, passwords);
}

// The lambda captures by reference, which holds because importServerAccount() calls it before
// returning.
ImportReport importCalendarServer(ImportControllers &hub, const ImportEventsArguments &arguments)
{
    return importServerAccount(arguments, DavAccount::Kind::Calendars,
                               [&](const DavAccount &account, CredentialStore &passwords) {
                                   return hub.systemCalendarImportController().importFromServer(
                                       account, passwords, arguments.collections, existingEvents(arguments));
                               });
}

ImportReport importAddressServer(ImportControllers &hub, const ImportEventsArguments &arguments)
{
    return importServerAccount(arguments, DavAccount::Kind::AddressBooks,
                               [&](const DavAccount &account, CredentialStore &passwords) {
                                   return hub.birthdayImportController().importFromServer(account, passwords,
                                                                                          arguments.collections);
                               });
}

} // namespace

const QList<ImportSource> &importSources()
{
    // Built on the first call and kept until the program ends, so references to the list and its
    // rows stay valid. The trailing flags are positional, in the order takesPictures, repeatable,
    // server; those left out are false, which is why a server row has to spell out two false
    // values before its true.
    static const QList<ImportSource> sources{
        {QStringLiteral("--text"), QStringLiteral("FILE"),
         QStringLiteral("an event text file in the form --format names (tab-separated unless given);\n"
                        "    its rows carry no identifiers, so --update changes nothing"),
         &importTextFile},
        {QStringLiteral("--ov4"), QStringLiteral("FILE"),
         QStringLiteral("a calendar document of the previous version: its events, floating texts (as notes on\n"
                        "    the current page) and pictures; \"invalid\" counts its events without a date, its\n"
                        "    damaged records and those of a kind it does not make, \"created\" its events and notes"),
         &importPreviousVersionDocument, true},
        {QStringLiteral("--ics"), QStringLiteral("FILE"),
         QStringLiteral("an iCalendar file, or a folder of them; give it again for more; \"invalid\" counts\n"
                        "    damaged components; --update updates the events an earlier import made (by UID)"),
         &importCalendarFiles, false, true},
        {QStringLiteral("--vcf"), QStringLiteral("FILE"),
         QStringLiteral("a vCard file whose birthdays become yearly events; give it again for more; events\n"
                        "    of the same cards are always updated; \"invalid\" counts damaged cards"),
         &importCardFiles, false, true},
        {QStringLiteral("--holidays"), QStringLiteral("FILE|CATEGORY"),
         QStringLiteral("a holiday list (an iCalendar file, or the name of a list the program offers), ticked\n"
                        "    as --tick says; holidays the calendar has on their day already are not made again"),
         &importHolidayList},
        {QStringLiteral("--ov4-text"), QStringLiteral("FILE"),
         QStringLiteral("an event text file of the previous version (M/d/yy, a tab, the title); \"invalid\"\n"
                        "    counts its malformed lines"),
         &importOV4EventText},
        {QStringLiteral("--caldav"), QStringLiteral("URL"),
         QStringLiteral("the calendars of a CalDAV account (https), with --user and --password-file; as --ics"),
         &importCalendarServer, false, false, true},
        {QStringLiteral("--carddav"), QStringLiteral("URL"),
         QStringLiteral("the birthdays of a CardDAV account (https), with --user and --password-file; as --vcf"),
         &importAddressServer, false, false, true},
    };
    return sources;
}
