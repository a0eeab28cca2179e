/*
 * Splits a PDF into objects by its cross-reference table and writes it back with some of them
 * exchanged. Reading is strict and gives up on a table it does not expect, then takes each object
 * to end where the next begins. Writing goes through the objects in file order, notes where each
 * one lands and rebuilds the table from that.
 */
#include "graphics/PdfObjects.h"

#include <QHash>
#include <QIODevice>

#include <algorithm>

namespace {

constexpr QByteArrayView StartXref("startxref");
constexpr QByteArrayView XrefKeyword("xref\n");
// "0000001234 00000 n \n"
constexpr qsizetype EntryLength = 20;
constexpr qsizetype OffsetDigits = 10;

QByteArray entryLine(qsizetype offset)
{
    return QByteArray::number(offset).rightJustified(OffsetDigits, '0') + " 00000 n \n";
}

// The whole number at `at` after any white space; `at` moves past it.
std::optional<qsizetype> numberAt(const QByteArray &bytes, qsizetype &at)
{
    while (at < bytes.size() && (bytes.at(at) == ' ' || bytes.at(at) == '\n' || bytes.at(at) == '\r'))
        ++at;
    const qsizetype start = at;
    while (at < bytes.size() && bytes.at(at) >= '0' && bytes.at(at) <= '9')
        ++at;
    // With no digits at this place the conversion fails, so a missing number comes back as nothing
    // rather than as 0.
    bool read = false;
    const qsizetype value = bytes.mid(start, at - start).toLongLong(&read);
    return read ? std::optional(value) : std::nullopt;
}

} // namespace

std::optional<PdfObjects> PdfObjects::read(QByteArray pdf)
{
    PdfObjects objects;
    objects.m_pdf = std::move(pdf);
    const QByteArray &bytes = objects.m_pdf;
    const qsizetype startXref = bytes.lastIndexOf(StartXref);
    if (startXref < 0)
        return std::nullopt;
    qsizetype at = startXref + StartXref.size();
    const std::optional<qsizetype> xref = numberAt(bytes, at);
    // The table has to lie before the startxref that names it; the range check also comes ahead of
    // sliced, which needs an offset inside the data.
    if (!xref || *xref <= 0 || *xref >= startXref || !QByteArrayView(bytes).sliced(*xref).startsWith(XrefKeyword))
        return std::nullopt;
    at = *xref + XrefKeyword.size();
    const std::optional<qsizetype> first = numberAt(bytes, at);
    const std::optional<qsizetype> count = numberAt(bytes, at);
    if (first != 0 || !count || *count < 1 || bytes.at(at) != '\n')
        return std::nullopt;
    ++at;
    if (at + *count * EntryLength > startXref)
        return std::nullopt;
    for (int number = 0; number < *count; ++number, at += EntryLength) {
        const QByteArray line = bytes.mid(at, EntryLength);
        objects.m_entries.append(line);
        bool read = false;
        const qsizetype offset = line.left(OffsetDigits).toLongLong(&read);
        // Ten offset digits, a space, five generation digits and a space put the entry's type at
        // index 17. Entries not in use get no object, but their line is already kept in m_entries.
        if (!read || line.at(17) != 'n' || offset <= 0)
            continue;
        // One entry that does not point at its own "N 0 obj" fails the whole read, since the
        // extents worked out below rest on these offsets.
        if (offset >= *xref || !QByteArrayView(bytes).sliced(offset).startsWith(QByteArray::number(number) + " 0 obj"))
            return std::nullopt;
        objects.m_objects.append({number, offset, 0, {}});
    }
    objects.m_trailer = bytes.mid(at, startXref - at);
    if (objects.m_objects.isEmpty())
        return std::nullopt;
    // The table runs by number, the extents by position, so the sort must come first: objects at
    // 15, 90 and 300 with the table at 500 end at 90, 300 and 500.
    std::sort(objects.m_objects.begin(), objects.m_objects.end(),
              [](const Object &a, const Object &b) { return a.start < b.start; });
    for (qsizetype index = 0; index < objects.m_objects.size(); ++index)
        objects.m_objects[index].end =
            index + 1 < objects.m_objects.size() ? objects.m_objects[index + 1].start : *xref;
    objects.m_headerEnd = objects.m_objects.first().start;
    return objects;
}

QList<int> PdfObjects::numbers() const
{
    QList<int> numbers;
    numbers.reserve(m_objects.size());
    for (const Object &object : m_objects)
        numbers.append(object.number);
    return numbers;
}

// The view points into m_pdf and lasts no longer than it; an unknown number gives an empty view.
QByteArrayView PdfObjects::object(int number) const
{
    for (const Object &object : m_objects) {
        if (object.number == number)
            return QByteArrayView(m_pdf).sliced(object.start, object.end - object.start);
    }
    return {};
}

void PdfObjects::replace(int number, ObjectWriter writer)
{
    for (Object &object : m_objects)
        if (object.number == number)
            object.replacement = writer;
}

bool PdfObjects::writeTo(QIODevice &out) const
{
    const auto put = [&out](QByteArrayView bytes) { return out.write(bytes.data(), bytes.size()) == bytes.size(); };
    // Offsets count from where the output stood at the start, not from the device's own beginning.
    const qint64 start = out.pos();
    if (!put(QByteArrayView(m_pdf).first(m_headerEnd)))
        return false;
    QHash<int, qint64> offsets;
    for (const Object &object : m_objects) {
        // Noted before the object is written, as a replacement's length is not known until its
        // writer has run.
        offsets.insert(object.number, out.pos() - start);
        const bool written = object.replacement
            ? object.replacement(out)
            : put(QByteArrayView(m_pdf).sliced(object.start, object.end - object.start));
        if (!written)
            return false;
    }
    const qint64 xref = out.pos() - start;
    QByteArray end = "xref\n0 " + QByteArray::number(m_entries.size()) + '\n';
    for (int number = 0; number < m_entries.size(); ++number) {
        const auto moved = offsets.constFind(number);
        end.append(moved == offsets.cend() ? m_entries.at(number) : entryLine(*moved));
    }
    end.append(m_trailer);
    end.append("startxref\n" + QByteArray::number(xref) + "\n%%EOF\n");
    return put(end);
}
