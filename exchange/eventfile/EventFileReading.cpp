/*
 * Turns an event text file into events ready to be added. read takes the bytes through readFile,
 * decodes them and passes the text to readText, which needs no file. There the date patterns are
 * settled first; then the scanner finds a row, the parser gives it meaning, and the calendar's
 * range and the import's allowance decide whether it becomes an event. Nothing is kept between
 * calls, and rows that fail a step are noted in the report rather than ending the reading.
 */
#include "exchange/eventfile/EventFileReading.h"

#include "exchange/eventfile/EventFileHeader.h"
#include "exchange/eventfile/EventFileRowParser.h"
#include "exchange/eventfile/EventFileScanner.h"
#include "exchange/eventfile/EventFileText.h"
#include "exchange/import/ImportAllowance.h"
#include "platform/files/BoundedFile.h"

#include <QFileInfo>

#include <memory>
#include <utility>

namespace {

// The rule is copied into a shared constant object, so the event does not depend on the row. The
// row's first line goes along as the position.
ImportedEvent recordOf(const EventFileRow &row)
{
    ImportedEvent event;
    event.title = row.title;
    event.allDay = row.allDay;
    event.start = row.start;
    event.end = row.end;
    if (row.rule)
        event.rule = std::make_shared<const RecurrenceRule>(*row.rule);
    event.fill = row.fill;
    event.position = row.line;
    return event;
}

} // namespace

std::optional<DocumentError> EventFileReading::refusalOf(const QString &path)
{
    const QFileInfo info(path);
    if (!info.exists() || info.isDir())
        return DocumentError::make(DocumentErrorCode::EventFileUnreadable, path,
                                   info.isDir() ? QStringLiteral("a folder, not a file") : QStringLiteral("no such file"));
    // A file of exactly 64 * 1024 * 1024 = 67,108,864 bytes passes; one byte more is refused.
    if (info.size() > LargestFile)
        return DocumentError::make(DocumentErrorCode::EventFileTooLarge, path);
    return std::nullopt;
}

std::variant<QByteArray, DocumentError> EventFileReading::readFile(const QString &path, const std::atomic_bool *stop)
{
    if (std::optional<DocumentError> refusal = refusalOf(path))
        return *refusal;
    // The limit is given again because the file may have grown since refusalOf looked at its size.
    std::variant<QByteArray, QString> bytes = BoundedFile::read(path, LargestFile, BoundedFile::Links::Followed, stop);
    if (const QString *refusal = std::get_if<QString>(&bytes)) {
        // The refusal comes as text, so a file too large is told apart by comparing with the text
        // made for the same limit. Both calls must be given the same number.
        if (*refusal == BoundedFile::tooLarge(LargestFile))
            return DocumentError::make(DocumentErrorCode::EventFileTooLarge, path);
        return DocumentError::make(DocumentErrorCode::EventFileUnreadable, path, *refusal);
    }
    return std::move(std::get<QByteArray>(bytes));
}

std::variant<EventFileRecords, DocumentError> EventFileReading::read(const QString &path, EventFileFormat format,
                                                                    const Reader &reader, const std::atomic_bool &stop)
{
    std::variant<QByteArray, DocumentError> bytes = readFile(path, &stop);
    if (DocumentError *error = std::get_if<DocumentError>(&bytes))
        return *error;
    // Taking the bytes out leaves the variant empty, so it does not hold on to them while the text
    // is decoded and read.
    return readText(EventFileText::decode(std::exchange(std::get<QByteArray>(bytes), {})), format, reader, stop);
}

EventFileRecords EventFileReading::readText(const QString &text, EventFileFormat format, const Reader &reader,
                                            const std::atomic_bool &stop)
{
    // Header lines count wherever they stand in the text, so the patterns are settled before the
    // first row is parsed.
    const EventDatePatterns patterns = EventFileHeader::patterns(text, LocaleDatePatterns::forReading(reader.locale));
    // The scanner keeps a view, not a copy: the text must outlive it.
    EventFileScanner scanner(text, fieldDelimiter(format));
    const EventFileRowParser parser(patterns, reader.locale, reader.today);
    ImportAllowance allowance(reader.range.first, reader.range.last, reader.mostAdded);
    EventFileRecords read;
    ImportReport &report = read.report;
    // Relaxed order is enough, as the flag carries no other data with it. A stop ends the loop and
    // returns the rows read so far.
    while (!stop.load(std::memory_order_relaxed)) {
        // Past the cut, rows are only found and counted, not read: what they
        // would have made is left out all the same.
        if (allowance.cutShort()) {
            const std::optional<int> line = scanner.nextRowLine();
            if (!line)
                break;
            // Rows are not parsed here, so one that would have been invalid also counts as left
            // out.
            report.leftOut.append(*line);
            continue;
        }
        const std::optional<EventFileRecord> record = scanner.next();
        if (!record)
            break;
        const std::optional<EventFileRow> row = parser.parse(*record);
        if (!row) {
            report.invalidLines.append(record->line);
        } else if (!reader.range.takes(row->start, row->end, row->rule ? &*row->rule : nullptr)) {
            // Tested before the allowance, so a row outside the calendar's range takes nothing
            // from it.
            ++report.outside;
        } else if (!allowance.take(row->start, row->rule ? &*row->rule : nullptr)) {
            report.leftOut.append(row->line);
            report.mostEvents = allowance.mostEvents();
        } else {
            // A refused rule does not cost the row its event: the event is added without a rule
            // and the line is noted.
            read.events.append(recordOf(*row));
            if (row->ruleRefused)
                report.droppedRuleLines.append(row->line);
        }
    }
    return read;
}
