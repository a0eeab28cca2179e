// Writes seed inputs for the fuzzing harnesses into FOLDER, a folder for
// each kind of input: old files built by the tests' writer (ov4, rsrc,
// pict) with the hostile ones of the tests and the picture fixtures;
// calendar documents saved by the program, one of events, series and a
// picture and one made from each starter template (store, plist); the values of a
// store (values); archived values as documents, templates and the clipboard
// carry them (archive); a template of the document's layout (template);
// its events, elements and a day's look as the clipboard carries them
// (clipboard); JPEG photos (jpeg); pictures of each format whose header is
// read undecoded (pictures); calendar servers' answers (dav); cards (vcf),
// event text files (txt, csv, tab and without an extension, other) and
// calendar files (ics), which the files the tests read add to for
// scripts/run-fuzzers.sh. Every folder a harness names is made here.
#include "support/ExifOrientation.h"
#include "support/FuzzSeeds.h"
#include "support/JpegBytes.h"
#include "support/HostileLegacyInputs.h"
#include "support/LegacyFileWriter.h"
#include "support/OwnHomeFolders.h"
#include "ToolPrompter.h"

#include "document/CalendarDocument.h"
#include "document/DocumentConstants.h"
#include "document/DocumentLifecycle.h"
#include "document/DocumentPackage.h"
#include "document/DisplayItemPasteboard.h"
#include "document/NewCalendarEvent.h"
#include "document/commands/ElementCreation.h"
#include "document/templates/TemplateApplication.h"
#include "document/templates/TemplateFile.h"
#include "document/templates/TemplateSaving.h"
#include "elements/tokens/DateTokenKinds.h"
#include "elements/tokens/OVDateToken.h"
#include "elements/tokens/TokenString.h"
#include "exchange/dates/LocaleDatePatterns.h"
#include "exchange/eventfile/EventFileWriter.h"
#include "grids/DayLayout.h"
#include "grids/Grid.h"
#include "model/DisplayStyle.h"
#include "model/ArchivedAppearance.h"
#include "model/Calendar.h"
#include "model/CalendarEvent.h"
#include "model/CalendarImage.h"
#include "model/EventAppearance.h"
#include "model/ModelConstants.h"
#include "model/OVManagedObjectContext.h"
#include "model/Recurrence.h"
#include "model/RecurrenceValues.h"
#include "platform/archive/Archive.h"
#include "platform/prompt/ScopedPrompter.h"
#include "platform/runloop/EventLoopTurn.h"
#include "platform/store/DataValueEdits.h"
#include "platform/store/StoreValueCodec.h"

#include <QApplication>
#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QImageWriter>
#include <QMimeData>
#include <QPainter>
#include <QTemporaryDir>

#include <cstdio>

namespace {

// Makes the folder on demand, so callers only name it. A file already there under the same name is
// replaced. Failing to write ends the program with status 1, as a seed set with gaps would go
// unnoticed; a folder that cannot be made shows up here too, as a file that will not open.
void writeSeed(const QString &folder, const QString &name, const QByteArray &contents)
{
    QDir().mkpath(folder);
    QFile file(QDir(folder).filePath(name));
    if (!file.open(QIODevice::WriteOnly) || file.write(contents) != contents.size()) {
        std::fprintf(stderr, "make_fuzz_seeds: cannot write %s\n", qPrintable(file.fileName()));
        std::exit(1);
    }
}

// Gives an empty array for a file that cannot be opened, so a caller cannot tell it from an empty
// file, and the seed written from it is empty.
QByteArray readWhole(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Builds one set of pictures first and uses it three times: alone in pict, as the picture of an
// event in ov4, and as a resource in rsrc.
void writeLegacySeeds(const QDir &root)
{
    using namespace legacy;
    const QString ov4 = root.filePath("ov4");
    const QString rsrc = root.filePath("rsrc");
    const QString pict = root.filePath("pict");

    // Eight pixels by two rows sets how much data each row below needs: one byte at one bit a
    // pixel, eight bytes when indexed, eight values when direct.
    const QRect frame(0, 0, 8, 2);
    const QList<QByteArray> pictures = {
        Picture(1, frame).bitmap(frame, {QByteArray(1, '\x5A'), QByteArray(1, '\xA5')}, false).data(),
        Picture(2, frame).indexed8(frame, {0xFF0000, 0x00FF00}, {QByteArray(8, '\0'), QByteArray(8, '\1')}, true).data(),
        Picture(2, frame).direct(frame, {QList<quint32>(8, 0x123456), QList<quint32>(8, 0xABCDEF)}, 32, 4).data(),
        Picture(2, frame).direct(frame, {QList<quint32>(8, 0x123456), QList<quint32>(8, 0xABCDEF)}, 16, 3).data(),
    };
    // These go out as built, with no file header before the picture data.
    for (int i = 0; i < pictures.size(); ++i)
        writeSeed(pict, QStringLiteral("written-%1").arg(i), pictures.at(i));
    // A picture file starts with a 512-byte header that is not part of the picture. It is cut off
    // so that these seeds begin where the built ones do; a file of 512 bytes or fewer leaves an
    // empty seed.
    for (const QString &name : QDir(LEGACY_FIXTURES).entryList({"*.pict"}))
        writeSeed(pict, name, readWhole(QDir(LEGACY_FIXTURES).filePath(name)).mid(512));

    // Steps of seven days from 3 March 2001: 3, 10 and 17 March and so on, up to 1 June.
    const GeneratorRecord weekly{.base = {2001, 3, 3}, .interval = {.days = 7}, .start = {2001, 3, 3}, .end = {2001, 6, 1}};
    // The same weekly steps with masks over them. 0x1FFE sets bits 1 to 12, 0xFFFFFFFE bits 1 to
    // 31 and 0x3E bits 1 to 5, each leaving bit 0 clear, while the week day mask has bit 4 alone.
    GeneratorRecord constrained = weekly;
    constrained.constraints = Constraints{.months = 0x1FFE, .weekDays = 0x10, .dates = 0xFFFFFFFE, .weeks = 0x3E};
    // Starting on the 31st and stepping by a month leads at once to a month without that day,
    // February, which a walk of the dates has to deal with.
    const GeneratorRecord monthly{.base = {2001, 1, 31}, .interval = {.months = 1}, .start = {2001, 1, 31}, .end = {2001, 12, 31}};
    // Event 1 names picture 7, and the PICT record carries the same number, so the link between
    // the two can be followed. Change both together. The three events also take a generator each:
    // plain, constrained and monthly.
    writeSeed(ov4, "events", document({
        {"Evnt", 1, eventRecord({.text = "Dentist", .pictureID = 7, .instances = {{{2001, 3, 3}}}, .generators = {weekly}})},
        {"Evnt", 2, eventRecord({.kind = 1, .text = "Note", .instances = {{{2001, 3, 4}, 2}}, .generators = {constrained}})},
        {"Evnt", 3, eventRecord({.text = "Rent", .instances = {{{2001, 1, 31}}}, .generators = {monthly}})},
        {"PICT", 7, pictures.at(1)},
    }));
    // A container whose index node at 512 names two leaves, 600 and 700, so that reading it means
    // going down a tree instead of through a single node. Both leaves give the same 800 and 4 for
    // their one record.
    writeSeed(ov4, "tree", containerWithNodes({{512, indexNode({600, 700})},
                                               {600, leafNode({{"Evnt", 1, 800, 4}})},
                                               {700, leafNode({{"PICT", 2, 800, 4}})}}, 900));

    // The sizes are those of the classic formats for 32 by 32 icons: 1024 bytes at eight bits a
    // pixel (icl8), 128 bytes at one bit (ICON), and 256 for an icon with its mask (ICN#). Number
    // 128 is used by two types, so a resource is told apart by type and number together, and some
    // have no name.
    const QList<Resource> resources = {
        {"icl8", 128, "Sun", QByteArray(1024, '\x23')},
        {"ICN#", 128, std::nullopt, QByteArray(256, '\xF0')},
        {"ICON", 129, "Moon", QByteArray(128, '\x0F')},
        {"PICT", 130, std::nullopt, pictures.at(0)},
    };
    // The same fork is written bare and wrapped, as the reader takes either form from the contents
    // alone.
    writeSeed(rsrc, "raw", resourceFork(resources));
    writeSeed(rsrc, "companion", companionFile(resourceFork(resources)));

    int number = 0;
    // Inputs above the size limit are left out. The number goes up only for those written, and is
    // shared by both folders: hostile-1 may lie in ov4 and hostile-2 in rsrc, with no name used
    // twice.
    for (const HostileLegacyInput &input : hostileLegacyInputs()) {
        if (input.contents.size() > FuzzSeeds::LargestSeed)
            continue;
        writeSeed(input.reader == HostileLegacyInput::Document ? ov4 : rsrc,
                  QStringLiteral("hostile-%1").arg(++number), input.contents);
    }
}

// A calendar of 2008 with a timed event, a weekly and a monthly series, a
// picture, and a month grid and a note on its page.
struct SeedDocument
{
    // The document already exists when this body runs, as the member initialisers come first. The
    // calendar gets its range before any event is made in it.
    SeedDocument()
    {
        Calendar &calendar = *document->calendar();
        calendar.setStartDate(CalendarDate(2008, 1, 1));
        calendar.setEndDate(CalendarDate(2008, 12, 31));
        timed = NewCalendarEvent::make(calendar, CalendarDate(2008, 3, 12, 10, 30), QStringLiteral("Dentist"),
                                       NewEventOption::Timed, {});
        repeat(NewCalendarEvent::make(calendar, CalendarDate(2008, 1, 7), QStringLiteral("Walk"),
                                      NewEventOption::AllDay, {}),
               "WEEKLY", {{1, 0}, {3, 0}}, {});
        // Month day -1 is the last day of a month, as in iCalendar, so up to the end set in repeat
        // the rule names 31 January, 29 February and 31 March 2008. The title holds an ampersand
        // and angle brackets, which a file of markup has to escape.
        repeat(NewCalendarEvent::make(calendar, CalendarDate(2008, 1, 31), QStringLiteral("Rent & <b>bills</b>"),
                                      NewEventOption::AllDay, {}),
               "MONTHLY", {}, {-1});
        QImage sun(24, 16, QImage::Format_RGB32);
        sun.fill(QColor(240, 200, 40));
        // The calendar keeps the pasted image and gives back the name it is kept under; the
        // picture object refers to the image by that name.
        picture = document->managedObjectContext()->insertNewObject<CalendarImage>(CalendarImageEntity);
        picture->setName(calendar.addPastedImage(sun, QStringLiteral("Sun")));
        // The cast gives null both when no element was made and when it is no grid; the check
        // below catches either.
        grid = dynamic_cast<Grid *>(document->elementCreation().addDisplayItemOfType(ElementType::MonthGrid, QPointF(300, 300)));
        note = document->elementCreation().addDisplayItemOfType(ElementType::Note, QPointF(100, 100));
        EventLoopTurn::finish();
        // Stopping here lets the clipboard seeds use the grid and the note without checking them
        // again.
        if (!grid || !note) {
            std::fprintf(stderr, "make_fuzz_seeds: the page's elements could not be made\n");
            std::exit(1);
        }
    }

    // Turns a single event into a series ending on 31 March 2008. Pass an empty list for the kind
    // of day the frequency does not use. An event that is null or has no recurrence is left as it
    // is, without a message.
    static void repeat(CalendarEvent *event, const QString &frequency, const QList<RecurrenceByday> &days,
                       const QList<int> &monthDays)
    {
        RecurrenceRule rule;
        rule.setFrequency(frequency);
        rule.setByday(days);
        rule.setBymonthday(monthDays);
        rule.setUntil(CalendarDate(2008, 3, 31));
        if (Recurrence *recurrence = event ? event->recurrence() : nullptr) {
            // The rule has to be in place first, as the call after it takes no arguments and makes
            // the copies from what the event holds.
            recurrence->setRule(rule);
            event->generateRecurringEventsAndCatalog();
        }
    }

    // Needs the application object to exist already. The pointers below are not owned here: they
    // refer to objects made in this document and are of use only while it lives.
    std::unique_ptr<CalendarDocument> document = DocumentLifecycle::makeUntitledDocument();
    CalendarEvent *timed = nullptr;
    CalendarImage *picture = nullptr;
    Grid *grid = nullptr;
    DisplayItem *note = nullptr;
};

// The saved package's files; its settings only where asked: the starters'
// differ from the seed document's in an identifier alone.
enum class SettingsSeed { Written, Left };

// Saves the document as a whole package in a temporary folder, which goes when this returns, and
// copies out just the files a harness reads. The seed has the same name in each folder.
void writeDocumentSeeds(const QDir &root, CalendarDocument &document, const QString &name, SettingsSeed settings)
{
    const QTemporaryDir folder;
    const QString package = folder.filePath(QStringLiteral("Seed.orvane"));
    // A true result here means a problem, not success.
    if (DocumentPackage::saveAs(document, package)) {
        std::fprintf(stderr, "make_fuzz_seeds: the document could not be saved\n");
        std::exit(1);
    }
    writeSeed(root.filePath("store"), name, readWhole(QDir(package).filePath(DocumentStoreFileName)));
    if (settings == SettingsSeed::Written)
        writeSeed(root.filePath("plist"), name, readWhole(QDir(package).filePath(DocumentSettingsFileName)));
}

// The starters' layouts (week and day pages, years of mini calendars,
// photos) are the shapes of store file the seed document does not take.
void writeStarterDocumentSeeds(const QDir &root)
{
    // Sorted by name, so that starter-1, starter-2 and the rest stand for the same templates on
    // each run, as long as the set of templates stays the same.
    const QFileInfoList starters =
        QDir(STARTER_TEMPLATES).entryInfoList({QStringLiteral("*.orvanetemplate")}, QDir::Files, QDir::Name);
    // An empty list most likely means a wrong path. Going on would give a seed set without these
    // layouts and no sign of it.
    if (starters.isEmpty()) {
        std::fprintf(stderr, "make_fuzz_seeds: no starter templates in %s\n", STARTER_TEMPLATES);
        std::exit(1);
    }
    // Applying a template can ask a question, and nobody is there to answer it. Both objects must
    // last for the whole loop, and the prompter is declared first so that it outlives the scope
    // that uses it.
    ToolPrompter prompter;
    const ScopedPrompter answering(prompter);
    int number = 0;
    for (const QFileInfo &starter : starters) {
        const TemplateFile::Contents listed = TemplateFile::readListing(starter.filePath());
        // A document of its own for each template, so that nothing of one layout ends up in the
        // next one's seed.
        const std::unique_ptr<CalendarDocument> document = DocumentLifecycle::makeUntitledDocument();
        EventLoopTurn::finish();
        // One text for either failure: a listing that cannot be read is never applied, and its
        // problem is reported in place of the one from applying. Empty means success.
        const QString problem =
            listed.problem.isEmpty()
                ? TemplateApplication(*document).apply(listed.dictionary, TemplateTarget::CurrentLayout,
                                                       {CalendarDate(2008, 1, 1), CalendarDate(2008, 1, 31)})
                : listed.problem;
        EventLoopTurn::finish();
        if (!problem.isEmpty()) {
            std::fprintf(stderr, "make_fuzz_seeds: %s: %s\n", qPrintable(starter.filePath()), qPrintable(problem));
            std::exit(1);
        }
        // Left means that only the store folder gets a file for these documents.
        writeDocumentSeeds(root, *document, QStringLiteral("starter-%1").arg(++number), SettingsSeed::Left);
        DocumentLifecycle::close(*document);
    }
}

// The first byte names the type (and base64), as fuzz_store_values reads it.
void writeValueSeeds(const QDir &root)
{
    const QString folder = root.filePath("values");
    // The values include a number too large for 32 bits, a fraction with no exact binary form,
    // text with markup and with a control character, and bytes that are not text. The data value
    // needs its length spelled out, as its first byte is a NUL and would otherwise end it at once.
    const QList<std::pair<AttributeType, QVariant>> values = {
        {AttributeType::Bool, true},
        {AttributeType::Int16, -12},
        {AttributeType::Int32, 123456},
        {AttributeType::Int64, qint64(1) << 40},
        {AttributeType::Float, 1.5f},
        {AttributeType::Double, 0.1},
        {AttributeType::String, QStringLiteral("Lunch & <b>talk</b>")},
        {AttributeType::String, QStringLiteral("bell \x07 and tab\t")},
        {AttributeType::Date, QVariant::fromValue(CalendarDate(2008, 3, 12, 10, 30))},
        {AttributeType::Data, QByteArray("\x00\x01\xfe\xff", 4)},
    };
    int number = 0;
    for (const auto &[type, value] : values) {
        bool base64 = false;
        // The encoder decides whether the value has to be base64 and says so through the flag,
        // which must then go into the first byte.
        const QString text = StoreValueCodec::encode(type, value, &base64);
        // Type and flag share one byte, so types must stay below 0x40. A type numbered 3 in base64
        // becomes 0x43; the harness takes 0x43 & 0x3f, which is 3 again, and finds 0x40 set.
        writeSeed(folder, QStringLiteral("value-%1").arg(++number),
                  char(int(type) | (base64 ? 0x40 : 0)) + text.toUtf8());
    }
    // The two values agree except in the text near the end, so there is much to keep from the
    // earlier one and little to give anew.
    const QByteArray earlier = "{\"font\":\"Helvetica\",\"size\":12,\"text\":\"Lunch with the team\"}";
    const QByteArray value = "{\"font\":\"Helvetica\",\"size\":12,\"text\":\"Dinner\"}";
    // The harness splits at the first two NULs after the leading 0x80, so the earlier value and
    // the script must hold none; the given bytes come last and may. Without edits between the two
    // values no seed is written.
    if (const std::optional<DataValueEdits::Edits> edits = DataValueEdits::between(earlier, value))
        writeSeed(folder, QStringLiteral("edits"), '\x80' + earlier + '\0' + edits->script + '\0' + edits->given);
}

void writeArchiveSeeds(const QDir &root, const SeedDocument &seed)
{
    const QString folder = root.filePath("archive");
    // Negative numbers count from the end, so the list mixes both directions: the 1st, the 15th
    // and the last day of a month.
    writeSeed(folder, "month-days", RecurrenceValues::archivedList(RecurrenceValues::intListValue({1, 15, -1})));
    writeSeed(folder, "week-days", RecurrenceValues::archivedList(RecurrenceValues::bydayListValue({{2, 0}, {6, -1}})));
    writeSeed(folder, "dates", RecurrenceValues::archivedList(RecurrenceValues::dateListValue(
                                   {CalendarDate(2008, 3, 12), CalendarDate(2008, 12, 24, 12, 0)})));
    writeSeed(folder, "appearance", archivedAppearance(EventAppearance::dictionary(*seed.timed)));
    // The title is taken as the bytes the event stores, not encoded again here.
    writeSeed(folder, "title",
              seed.timed->primitiveValueForKey(Event::keys().titleAttributedString.stored()).toByteArray());
    const KWTokenPointer year = std::make_shared<OVDateToken>(DateTokenYearType, DateTokenYearFourDigitSubtype);
    if (const std::optional<AttributedString> text = tokenStringWithToken(year))
        writeSeed(folder, "token", tokenStringArchive(*text).value_or(QByteArray()));
    // Where encoding fails, here and for the token and the colour, the seed is written empty and
    // the run goes on.
    writeSeed(folder, "picture", Archive::encode(seed.picture->dictionaryRepresentation()).value_or(QByteArray()));
    // The fourth number is the opacity, 78 of 255, so the colour is not one that could do without
    // it.
    writeSeed(folder, "colour", Archive::encode(QColor(12, 34, 56, 78)).value_or(QByteArray()));
}

void writeTemplateSeeds(const QDir &root, const SeedDocument &seed)
{
    const QString path = QDir(root.filePath("template")).filePath("layout.orvanetemplate");
    // TemplateFile::write takes a path and does not go through writeSeed, so the folder has to be
    // made here first.
    QDir().mkpath(QFileInfo(path).path());
    const QVariantMap dictionary = TemplateSaving::templateDictionary(*seed.document->currentLayout(), {seed.timed}, false);
    // A text that is not empty is the problem met; success gives an empty one.
    if (const QString problem = TemplateFile::write(path, dictionary); !problem.isEmpty()) {
        std::fprintf(stderr, "make_fuzz_seeds: cannot write %s: %s\n", qPrintable(path), qPrintable(problem));
        std::exit(1);
    }
}

void writeClipboardSeeds(const QDir &root, const SeedDocument &seed)
{
    const QString folder = root.filePath("clipboard");
    QMimeData events;
    // The copy goes into this object instead of the system's clipboard, and the seed is the data
    // held under the program's own type.
    seed.document->copyEvents({seed.timed}, &events);
    writeSeed(folder, "events", events.data(OrvaneEventItemPBoardType));
    QVariantList forms;
    // The casts give both pointers one type, without which the list in braces would have none to
    // take.
    for (const DisplayItem *item : {static_cast<const DisplayItem *>(seed.grid), static_cast<const DisplayItem *>(seed.note)}) {
        QVariantMap form = item->dictionaryRepresentation();
        // Added beside the element's own values, so that each form says what kind of element it
        // describes.
        form.insert(EntityNameKey, item->entity()->name());
        forms.append(form);
    }
    QMimeData elements;
    // Here true means success, unlike saving a document.
    if (DisplayItemPasteboard::write(forms, {}, elements))
        writeSeed(folder, "elements", elements.data(OrvaneDisplayItemPBoardType));
    // A day's own look, unlike its master's, so that it changes the days it is pasted on.
    if (DisplayStyle *look = seed.grid->dayLayoutForDate(CalendarDate(2008, 1, 8), WhenMissing::Create)->displayStyle()) {
        // This changes the seed document itself, not a copy. The store, settings and template
        // seeds have to be written before it, as they are in main, or they could carry this day's
        // look as well.
        look->setFillColor(QColor(200, 30, 30));
        look->setFrameThickness(3);
        look->setShape(DisplayStyle::CircleShape);
        writeSeed(folder, "look", Archive::encode(look->dictionaryRepresentation()).value_or(QByteArray()));
    }
}

void writeJpegSeeds(const QDir &root)
{
    // A new image has undefined pixels; the gradient covers all of them and gives the encoder
    // something other than one flat colour to code.
    QImage photo(40, 24, QImage::Format_RGB32);
    QPainter painter(&photo);
    painter.fillRect(photo.rect(), QLinearGradient(0, 0, 40, 24));
    // Painting has to end before the image is copied into the table below.
    painter.end();
    // Between them the three cover three colour components, a single one, and a picture spread
    // over several scans. The damaged forms are then made from each.
    const struct
    {
        const char *name;
        QImage picture;
        bool progressive;
    } photos[] = {
        {"colour", photo, false},
        {"grey", photo.convertToFormat(QImage::Format_Grayscale8), false},
        {"progressive", photo, true},
    };
    const QString folder = root.filePath("jpeg");
    for (const auto &each : photos) {
        QByteArray bytes;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        QImageWriter writer(&buffer, "jpeg");
        writer.setProgressiveScanWrite(each.progressive);
        // A picture that cannot be encoded is passed over with all its variants, without a
        // message.
        if (!writer.write(each.picture))
            continue;
        const QString name = QString::fromLatin1(each.name);
        writeSeed(folder, name, bytes);
        // As phones leave them, and as damage leaves them.
        writeSeed(folder, name + QStringLiteral("-turned"), withExifOrientation(bytes, 6));
        // Keeps the first two thirds, 600 bytes of 900, so the end marker is missing and the coded
        // data stops short.
        writeSeed(folder, name + QStringLiteral("-cut-off"), bytes.first(bytes.size() * 2 / 3));
        // The bytes added after the end open with a second start-of-image marker, followed by
        // plain text.
        writeSeed(folder, name + QStringLiteral("-trailing"), bytes + QByteArray("\xff\xd8 more"));
        // A scan without coded data, and a false end in the middle of one.
        const qsizetype coded = JpegBytes::firstScanData(bytes);
        // Everything up to the first coded byte is kept and the end marker (FF D9) follows
        // directly, so the headers promise a scan that has nothing in it.
        writeSeed(folder, name + QStringLiteral("-no-scan-data"), bytes.first(coded) + QByteArray("\xff\xd9", 2));
        // The end marker is put in and nothing taken out: 901 bytes become 450, the marker's 2 and
        // the other 451. A reader that stops at the first end marker leaves the second half
        // unread.
        writeSeed(folder, name + QStringLiteral("-false-end"),
                  bytes.first(bytes.size() / 2) + QByteArray("\xff\xd9", 2) + bytes.sliced(bytes.size() / 2));
    }
}

// Pictures of each format whose header tells their size and resolution,
// with a resolution recorded and without.
void writePictureSeeds(const QDir &root)
{
    QImage picture(30, 20, QImage::Format_ARGB32);
    picture.fill(QColor(40, 120, 200, 180));
    QImage fine = picture;
    // Dots per metre: 11811 is about 300 to the inch and 5906 about 150. As the two differ, mixing
    // up the axes changes the result.
    fine.setDotsPerMeterX(11811);
    fine.setDotsPerMeterY(5906);
    for (const char *format : {"png", "bmp", "webp", "jpeg"}) {
        // Two pictures in each format, named plain-png, fine-png and so on.
        for (const auto &[name, each] : {std::pair{"plain", picture}, std::pair{"fine", fine}}) {
            QByteArray bytes;
            QBuffer buffer(&bytes);
            buffer.open(QIODevice::WriteOnly);
            // A format this installation of Qt has no writer for gives no seed; webp, for one,
            // comes from a separate plugin.
            if (QImageWriter(&buffer, format).write(each))
                writeSeed(root.filePath("pictures"), QStringLiteral("%1-%2").arg(QLatin1String(name), QLatin1String(format)),
                          bytes);
        }
    }
}

void writeDavSeeds(const QDir &root)
{
    const QString folder = root.filePath("dav");
    // The harness takes the first byte for the size of the pieces the
    // answer arrives in: 17 bytes here, and one at a time.
    const auto writeAnswer = [&folder](const QString &name, const QByteArray &answer) {
        // The byte is one less than the size of a piece: 0x10 is 16, for pieces of 17. The zero on
        // the next line is a real byte put in front, not an empty string.
        writeSeed(folder, name, '\x10' + answer);
        writeSeed(folder, name + QStringLiteral("-bytes"), '\x00' + answer);
    };
    // This answer uses a prefix for the DAV: names, while the next one makes them the default
    // namespace, so names must be matched by namespace and not by how they are spelled.
    writeAnswer("principal", R"(<?xml version="1.0" encoding="utf-8"?>
<d:multistatus xmlns:d="DAV:"><d:response><d:href>/dav/</d:href><d:propstat><d:prop>
<d:current-user-principal><d:href>/dav/principals/alice/</d:href></d:current-user-principal>
</d:prop><d:status>HTTP/1.1 200 OK</d:status></d:propstat></d:response></d:multistatus>)");
    // Two collections, of which only the first is marked as a calendar. That one also has a second
    // group of properties with status 404, whose values must not count, and a name with an escaped
    // ampersand.
    writeAnswer("calendars", R"(<multistatus xmlns="DAV:" xmlns:C="urn:ietf:params:xml:ns:caldav">
<response><href>/dav/calendars/alice/home/</href><propstat><prop><resourcetype><collection/><C:calendar/></resourcetype>
<displayname>Home &amp; Work</displayname></prop><status>HTTP/1.1 200 OK</status></propstat>
<propstat><prop><getctag/></prop><status>HTTP/1.1 404 Not Found</status></propstat></response>
<response><href>/dav/calendars/alice/inbox/</href><propstat><prop><resourcetype><collection/></resourcetype></prop>
<status>HTTP/1.1 200 OK</status></propstat></response></multistatus>)");
    // The calendar comes inside a CDATA section, so its text is taken as it stands, here with bare
    // line feeds for line ends.
    writeAnswer("events", R"(<?xml version="1.0"?>
<d:multistatus xmlns:d="DAV:" xmlns:cal="urn:ietf:params:xml:ns:caldav"><d:response>
<d:href>/dav/calendars/alice/home/a.ics</d:href><d:propstat><d:prop><cal:calendar-data><![CDATA[BEGIN:VCALENDAR
BEGIN:VEVENT
UID:a
DTSTART:20080312T103000Z
SUMMARY:Dentist
END:VEVENT
END:VCALENDAR
]]></cal:calendar-data></d:prop><d:status>HTTP/1.1 200 OK</d:status></d:propstat></d:response></d:multistatus>)");
    // At the bounds of any answer: nested past them, and text after the end.
    writeAnswer("nested", "<d:multistatus xmlns:d=\"DAV:\">" + QByteArrayLiteral("<d:prop>").repeated(40));
    // A second root element after the first has closed, which well-formed XML does not allow.
    writeAnswer("trailing", "<d:multistatus xmlns:d=\"DAV:\"/>\n<d:multistatus xmlns:d=\"DAV:\"/>");
}

// The document's events as the program's export writes them, in each form
// and under each name's extension the import takes (none: as a mail
// attachment may come).
void writeEventTextSeeds(const QDir &root, const SeedDocument &seed)
{
    const QList<EventFileWriter::ExportedEvent> events = EventFileWriter::exportedEvents(*seed.document->calendar());
    // Four folders from two formats: the contents of txt and tab are alike, as are those of csv
    // and other.
    for (const auto &[kind, format] : {std::pair{"txt", EventFileFormat::TabSeparated},
                                       std::pair{"tab", EventFileFormat::TabSeparated},
                                       std::pair{"csv", EventFileFormat::CommaSeparated},
                                       std::pair{"other", EventFileFormat::CommaSeparated}}) {
        // Dates are written with the patterns of United States English, the same locale the event
        // text harness reads with. With another one its reader could refuse them or swap day and
        // month.
        const EventFileWriter writer(format, LocaleDatePatterns::forWriting(QLocale(QLocale::English, QLocale::UnitedStates)));
        // In UTF-8 the byte order mark becomes the three bytes EF BB BF, ahead of the header line.
        QString text = QChar(QChar::ByteOrderMark) + writer.header();
        for (const EventFileWriter::ExportedEvent &event : events)
            writer.appendRow(text, event);
        writeSeed(root.filePath(QLatin1String(kind)), QStringLiteral("exported"), text.toUtf8());
    }
}

// In the series, 19:30 in Berlin on Tuesday 4 March 2008 is the start, and the end, 18:30 UTC on
// 30 December, is that same hour in winter time, so the last Tuesday still falls inside. The one
// left out is 25 March; that of 1 April moves to the Wednesday.
void writeTextSeeds(const QDir &root)
{
    // The first card has a full birthday, the second one without a year (--0415 is 15 April) and
    // an anniversary written without hyphens. The second also lacks the structured name.
    writeSeed(root.filePath("vcf"), "cards", "BEGIN:VCARD\r\nVERSION:3.0\r\nN:Doe;Jane;;;\r\nFN:Jane Doe\r\n"
                                            "BDAY:1970-03-12\r\nEND:VCARD\r\nBEGIN:VCARD\r\nVERSION:4.0\r\n"
                                            "FN:John\r\nBDAY:--0415\r\nANNIVERSARY:19990601\r\nEND:VCARD\r\n");
    // Calendars in the shapes that lead furthest into the reading: a zone
    // of its own, a series with a date left out and one moved, an event
    // folded across lines, another lasting days, and one never ended.
    writeSeed(root.filePath("ics"), "series",
              "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//seeds//EN\r\nBEGIN:VTIMEZONE\r\nTZID:Europe/Berlin\r\n"
              "BEGIN:DAYLIGHT\r\nTZOFFSETFROM:+0100\r\nTZOFFSETTO:+0200\r\nDTSTART:19700329T020000\r\n"
              "RRULE:FREQ=YEARLY;BYMONTH=3;BYDAY=-1SU\r\nEND:DAYLIGHT\r\nBEGIN:STANDARD\r\nTZOFFSETFROM:+0200\r\n"
              "TZOFFSETTO:+0100\r\nDTSTART:19701025T030000\r\nRRULE:FREQ=YEARLY;BYMONTH=10;BYDAY=-1SU\r\n"
              "END:STANDARD\r\nEND:VTIMEZONE\r\nBEGIN:VEVENT\r\nUID:choir\r\nDTSTAMP:20080101T000000Z\r\n"
              "DTSTART;TZID=Europe/Berlin:20080304T193000\r\nDURATION:PT2H\r\nSUMMARY:Choir\r\n"
              "RRULE:FREQ=WEEKLY;BYDAY=TU;UNTIL=20081230T183000Z\r\nEXDATE;TZID=Europe/Berlin:20080325T193000\r\n"
              "END:VEVENT\r\nBEGIN:VEVENT\r\nUID:choir\r\nDTSTAMP:20080101T000000Z\r\n"
              "RECURRENCE-ID;TZID=Europe/Berlin:20080401T193000\r\nDTSTART;TZID=Europe/Berlin:20080402T193000\r\n"
              "DURATION:PT2H\r\nSUMMARY:Choir (moved)\r\nEND:VEVENT\r\nEND:VCALENDAR\r\n");
    // The end date is not part of an all-day event, so the trip lasts four days, 12 to 15 March.
    // Unfolding drops the line break and one space, and the second space stays: "Trip to the
    // coast, at last". The file breaks off with both its last event and the calendar open.
    writeSeed(root.filePath("ics"), "events",
              "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//seeds//EN\r\nBEGIN:VEVENT\r\nUID:trip\r\n"
              "DTSTART;VALUE=DATE:20080312\r\nDTEND;VALUE=DATE:20080316\r\nSUMMARY:Trip to the\r\n  coast\\, at last\r\n"
              "DESCRIPTION:Pack\\nthe tent\r\nEND:VEVENT\r\nBEGIN:VEVENT\r\nUID:open\r\n"
              "DTSTART:20080320T090000Z\r\nSUMMARY:Never ended\r\n");
}

} // namespace

// Returns 2 for a wrong call, while a seed that cannot be made ends the program with 1 from within
// the writers.
int main(int argc, char *argv[])
{
    // Applying a template reads the user's settings, and Qt writes them back.
    OwnHomeFolders::makeAndUse();
    // Must be set before the application is made, which is when Qt chooses its platform. With it
    // the program needs no display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    // Qt takes its own options out of the arguments first, so what must remain is the program's
    // name and the folder.
    if (application.arguments().size() != 2) {
        std::fprintf(stderr, "usage: make_fuzz_seeds FOLDER\n");
        return 2;
    }
    const QDir root(application.arguments().at(1));
    writeLegacySeeds(root);
    // Made after the application, which its document needs, and so destroyed before it. The
    // writers below share this one document.
    const SeedDocument seed;
    writeDocumentSeeds(root, *seed.document, QStringLiteral("saved"), SettingsSeed::Written);
    writeStarterDocumentSeeds(root);
    writeValueSeeds(root);
    writeArchiveSeeds(root, seed);
    writeTemplateSeeds(root, seed);
    writeClipboardSeeds(root, seed);
    writeJpegSeeds(root);
    writePictureSeeds(root);
    writeDavSeeds(root);
    writeTextSeeds(root);
    writeEventTextSeeds(root, seed);
    return 0;
}
