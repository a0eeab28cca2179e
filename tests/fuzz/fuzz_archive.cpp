// An archived value from the fuzzer's bytes, as a document's "...Data"
// attributes, its templates and the clipboard carry one, read by each
// reader of archived values: the archive itself, a repeat rule's lists
// (and the days the rule then gives in 2008), an event's styled title and
// the look taken from it, a saved look applied to an event, token text shown
// for a day, and a pasted picture's dictionary. Each input is read into a
// calendar of its own.
#include "ReaderAnswer.h"

#include "elements/tokens/TokenConstants.h"
#include "elements/tokens/TokenString.h"
#include "model/ArchivedAppearance.h"
#include "model/Calendar.h"
#include "model/CalendarEvent.h"
#include "model/CalendarImage.h"
#include "model/EventAppearance.h"
#include "model/EventTitleLook.h"
#include "model/ModelConstants.h"
#include "model/OVManagedObjectContext.h"
#include "model/Recurrence.h"
#include "model/RecurrenceExpansion.h"
#include "platform/archive/Archive.h"

#include "FuzzedApplication.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

namespace {

const CalendarDate First(2008, 1, 1);
const CalendarDate Last(2008, 12, 31, 23, 59, 59);
const QStringList Frequencies = {QStringLiteral("DAILY"), QStringLiteral("WEEKLY"), QStringLiteral("MONTHLY"),
                                 QStringLiteral("YEARLY")};

void readRuleLists(OVManagedObjectContext &context, const QByteArray &bytes)
{
    auto *recurrence = context.insertNewObject<Recurrence>(QStringLiteral("Recurrence"));
    recurrence->setFrequency(Frequencies.at(bytes.size() % Frequencies.size()));
    recurrence->setBydayData(bytes);
    recurrence->setBymonthData(bytes);
    recurrence->setBymonthdayData(bytes);
    recurrence->setByyeardayData(bytes);
    recurrence->setByweeknumberData(bytes);
    recurrence->setBysetposData(bytes);
    RecurrenceExpansion::recurrenceDates(recurrence->rule(), First, First, Last);
}

void readEventValues(OVManagedObjectContext &context, const QByteArray &bytes)
{
    auto *titled = context.insertNewObject<CalendarEvent>(QStringLiteral("CalendarEvent"));
    titled->minimalSetupAfterInsert();
    titled->setPrimitiveValueForKey(bytes, Event::keys().titleAttributedString.stored());
    EventTitleLook::ofTitle(titled->titleAttributedString());

    if (const std::optional<QVariantMap> look = appearanceFromData(bytes, "Fuzzed")) {
        auto *styled = context.insertNewObject<CalendarEvent>(QStringLiteral("CalendarEvent"));
        styled->minimalSetupAfterInsert();
        EventAppearance::apply(*styled, *look);
        EventAppearance::dictionary(*styled);
    }
}

void readTokenText(const QByteArray &bytes)
{
    if (const std::optional<AttributedString> text = tokenStringFromArchive(bytes))
        displayableAttributedStringWithParams(*text, {{DateTokenDateParam, QVariant::fromValue(CalendarDate(2008, 3, 12))}});
}

void readPastedPicture(OVManagedObjectContext &context, const std::optional<QVariant> &value)
{
    if (!value || value->typeId() != QMetaType::QVariantMap)
        return;
    auto *picture = context.insertNewObject<CalendarImage>(CalendarImageEntity);
    picture->setFromDictionaryRepresentation(value->toMap());
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    startQuietApplication(argc, argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    const std::optional<QVariant> value = Archive::decode(bytes);
    OVManagedObjectContext context;
    auto *calendar = context.insertNewObject<Calendar>(QStringLiteral("Calendar"));
    calendar->setStartDate(First);
    calendar->setEndDate(Last);
    readRuleLists(context, bytes);
    readEventValues(context, bytes);
    readTokenText(bytes);
    readPastedPicture(context, value);
    return readerTook(value.has_value());
}
