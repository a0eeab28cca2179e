#pragma once

#include <QByteArray>
#include <QList>
#include <QMap>
#include <QRect>
#include <QString>
#include <QtGlobal>

#include <algorithm>
#include <optional>

// Builds the old files from tables, for the readers' tests: document
// containers and their event records, classic resource files (raw or as
// companion files) and pictures of the old picture format. Nothing is read
// back here; the writer follows the published layouts on its own.
namespace legacy {

// Big-endian bytes, appended or written at an offset (growing as needed).
class Bytes
{
public:
    Bytes() = default;
    explicit Bytes(qsizetype size) : m_data(size, '\0') {}

    QByteArray data() const { return m_data; }
    qsizetype size() const { return m_data.size(); }

    Bytes &u8(int value) { return put(quint64(value), 1); }
    Bytes &u16(int value) { return put(quint64(value), 2); }
    Bytes &u32(qint64 value) { return put(quint64(value), 4); }
    Bytes &type(const char (&code)[5]) { return raw(QByteArray(code, 4)); }
    Bytes &raw(const QByteArray &bytes)
    {
        m_data.append(bytes);
        return *this;
    }
    Bytes &zeros(qsizetype count) { return raw(QByteArray(count, '\0')); }
    Bytes &alignToWord()
    {
        if (m_data.size() % 2 != 0)
            u8(0);
        return *this;
    }
    // Writes `bytes` at `offset`.
    Bytes &at(qsizetype offset, const QByteArray &bytes)
    {
        if (m_data.size() < offset + bytes.size())
            m_data.resize(offset + bytes.size(), '\0');
        m_data.replace(offset, bytes.size(), bytes);
        return *this;
    }

private:
    Bytes &put(quint64 value, int width)
    {
        for (int i = width - 1; i >= 0; --i)
            m_data.append(char(value >> (8 * i) & 0xFF));
        return *this;
    }

    QByteArray m_data;
};

// Documents ----------------------------------------------------------------

// An entry of a leaf node: a hunk's type, ID and where its data lies.
struct LeafEntry
{
    QByteArray type;
    quint32 id = 0;
    quint32 offset = 0;
    qint64 length = 0;
};

inline QByteArray leafNode(const QList<LeafEntry> &entries, int kind = 1)
{
    Bytes node;
    node.u16(kind).u32(0).u32(0).u16(int(entries.size()));
    for (const LeafEntry &entry : entries)
        node.raw(entry.type.leftJustified(4, ' ', true)).u32(entry.id).u32(entry.offset).u32(entry.length).u32(0).u32(0);
    return node.data();
}

inline QByteArray indexNode(const QList<quint32> &children, int count = -1)
{
    Bytes node;
    node.u16(0).u32(0).u32(0).u16(count >= 0 ? count : int(children.size()));
    for (const quint32 child : children)
        node.u32(0).u32(0).u32(child);
    return node.data();
}

// A file header, with nodes placed where the table says.
inline QByteArray containerWithNodes(const QMap<quint32, QByteArray> &nodes, qsizetype size = 512)
{
    Bytes file(size);
    file.at(0, Bytes().u32(4).u32(size).u32(size).u32(nodes.size()).u32(0).data());
    for (auto it = nodes.cbegin(); it != nodes.cend(); ++it)
        file.at(it.key(), it.value());
    return file.data();
}

struct Hunk
{
    QByteArray type;
    quint32 id = 0;
    QByteArray data;
};

// The most entries a node's 16-bit count holds.
inline constexpr qsizetype MostNodeEntries = 0xFFFF;

// A document whose root, at 512, lists the hunks in order: one leaf where
// its count holds them all, else an index node over leaves of as many as
// one holds, as the old program's own large documents are. Their data
// follows the nodes.
inline QByteArray document(const QList<Hunk> &hunks)
{
    constexpr quint32 Root = 512;
    const qsizetype leafCount = std::max<qsizetype>(1, (hunks.size() + MostNodeEntries - 1) / MostNodeEntries);
    const quint32 indexSize = leafCount > 1 ? 12 + 12 * quint32(leafCount) : 0;
    const quint32 dataStart = Root + indexSize + 12 * quint32(leafCount) + 24 * quint32(hunks.size());
    QList<QList<LeafEntry>> leaves(leafCount);
    Bytes data;
    for (qsizetype i = 0; i < hunks.size(); ++i) {
        const Hunk &hunk = hunks.at(i);
        leaves[i / MostNodeEntries].append({hunk.type, hunk.id, dataStart + quint32(data.size()), hunk.data.size()});
        data.raw(hunk.data);
    }
    QMap<quint32, QByteArray> nodes{{dataStart, data.data()}};
    QList<quint32> children;
    quint32 offset = Root + indexSize;
    for (const QList<LeafEntry> &entries : leaves) {
        children.append(offset);
        nodes.insert(offset, leafNode(entries));
        offset += 12 + 24 * quint32(entries.size());
    }
    if (leafCount > 1)
        nodes.insert(Root, indexNode(children));
    return containerWithNodes(nodes);
}

// Event records ------------------------------------------------------------

// An actual date as its eight bytes hold it; out-of-range fields welcome.
struct RawDate
{
    int year = 0;
    int month = 0;
    int day = 0;
    int hour = 0;
    int minute = 0;
    int second = 0;
    int marker = 0;
};

// A date that reads as none.
inline const RawDate NoDate{};

inline void putDate(Bytes &bytes, const RawDate &date)
{
    bytes.u16(date.year).u8(date.month).u8(date.day).u8(date.hour).u8(date.minute).u8(date.second).u8(date.marker);
}

// A duration's six 32-bit numbers.
struct RawDuration
{
    qint64 years = 0;
    qint64 months = 0;
    qint64 days = 0;
    qint64 hours = 0;
    qint64 minutes = 0;
    qint64 seconds = 0;
};

inline void putDuration(Bytes &bytes, const RawDuration &duration)
{
    bytes.u32(duration.years).u32(duration.months).u32(duration.days);
    bytes.u32(duration.hours).u32(duration.minutes).u32(duration.seconds);
}

struct InstanceRecord
{
    RawDate date;
    int status = 0;
};

// Masks as the records hold them: bit n selects value n.
struct Constraints
{
    int months = 0;
    int weekDays = 0;
    quint32 dates = 0;
    quint32 fromEnd = 0;
    int weeks = 0;
    int weeksFromEnd = 0;
    int weekStart = 0;
};

// Every bit from `first` to `last`.
inline quint32 bits(int first, int last)
{
    quint32 mask = 0;
    for (int bit = first; bit <= last; ++bit)
        mask |= 1u << bit;
    return mask;
}

struct GeneratorRecord
{
    RawDate base;
    RawDuration interval;
    RawDate start;
    RawDate end;
    bool noRange = false;
    int occurs = 0;
    int repeats = 0;
    std::optional<Constraints> constraints{};
};

struct EventRecord
{
    int kind = 0;
    quint32 id = 1;
    QByteArray text;
    quint32 pictureID = 0;
    QList<InstanceRecord> instances;
    QList<GeneratorRecord> generators;
    RawDuration date{};
    // Counts and lengths that differ from what the lists and texts hold.
    std::optional<qint64> instanceCount{};
    std::optional<qint64> generatorCount{};
    std::optional<qint64> textLength{};
    std::optional<qint64> styleLength{};
};

inline QByteArray generatorRecord(const GeneratorRecord &generator)
{
    Bytes bytes;
    putDate(bytes, generator.base);
    putDuration(bytes, generator.interval);
    putDate(bytes, generator.start);
    putDate(bytes, generator.end);
    bytes.u16(generator.noRange ? 1 : 0).u16(generator.occurs).u16(generator.repeats).u16(0);
    bytes.u8(generator.constraints ? 1 : 0);
    if (const std::optional<Constraints> &c = generator.constraints) {
        bytes.u16(c->months).u16(c->weekDays).u32(c->dates).u32(c->fromEnd);
        bytes.u16(c->weeks).u16(c->weeksFromEnd).u8(c->weekStart);
    }
    return bytes.data();
}

inline QByteArray eventRecord(const EventRecord &event)
{
    Bytes bytes;
    bytes.u8(event.kind).u32(event.id).u16(0);
    bytes.u32(event.instanceCount.value_or(event.instances.size()));
    bytes.u32(event.generatorCount.value_or(event.generators.size()));
    bytes.u32(event.textLength.value_or(event.text.size())).raw(event.text);
    bytes.u32(event.styleLength.value_or(0)); // no style data
    bytes.u32(event.pictureID).u16(0).zeros(42);
    putDuration(bytes, event.date);
    bytes.u16(10).u16(20).u16(30).u16(40);
    for (const InstanceRecord &instance : event.instances) {
        putDate(bytes, instance.date);
        bytes.u8(instance.status).u16(0).u16(0);
    }
    for (const GeneratorRecord &generator : event.generators)
        bytes.raw(generatorRecord(generator));
    return bytes.data();
}

// Resource files -----------------------------------------------------------

struct Resource
{
    QByteArray type;
    qint16 id = 0;
    // Legacy Roman bytes; none for an unnamed resource.
    std::optional<QByteArray> name;
    QByteArray data;
};

// A resource fork: header, data, and a map whose types come in the order
// they first appear.
inline QByteArray resourceFork(const QList<Resource> &resources)
{
    constexpr int HeaderSize = 256;
    QList<QByteArray> types;
    for (const Resource &resource : resources) {
        if (!types.contains(resource.type))
            types.append(resource.type);
    }
    Bytes data;
    Bytes names;
    QMap<QByteArray, Bytes> references;
    for (const Resource &resource : resources) {
        Bytes &list = references[resource.type];
        list.u16(quint16(resource.id));
        if (resource.name) {
            list.u16(int(names.size()));
            names.u8(int(resource.name->size())).raw(*resource.name);
        } else {
            list.u16(0xFFFF);
        }
        list.u8(0).u8(int(data.size()) >> 16).u16(int(data.size()) & 0xFFFF).u32(0);
        data.u32(resource.data.size()).raw(resource.data);
    }
    constexpr int TypeListOffset = 28;
    Bytes typeList;
    typeList.u16(int(types.size()) - 1);
    int referenceOffset = 2 + 8 * int(types.size());
    Bytes referenceLists;
    for (const QByteArray &type : types) {
        const int count = int(references[type].size() / 12);
        typeList.raw(type).u16(count - 1).u16(referenceOffset + int(referenceLists.size()));
        referenceLists.raw(references[type].data());
    }
    Bytes map;
    map.zeros(24).u16(TypeListOffset).u16(0);
    map.raw(typeList.data()).raw(referenceLists.data());
    const int nameListOffset = int(map.size());
    map.at(26, Bytes().u16(nameListOffset).data());
    map.raw(names.data());

    Bytes fork;
    fork.u32(HeaderSize).u32(HeaderSize + data.size()).u32(data.size()).u32(map.size());
    fork.zeros(HeaderSize - 16).raw(data.data()).raw(map.data());
    return fork.data();
}

// The companion file that keeps a file's resource fork beside it.
inline QByteArray companionFile(const QByteArray &fork)
{
    constexpr int EntriesStart = 26;
    Bytes file;
    file.u32(0x00051607).u32(0x00020000).zeros(16).u16(2);
    const int finderInfo = EntriesStart + 2 * 12;
    file.u32(9).u32(finderInfo).u32(32);
    file.u32(2).u32(finderInfo + 32).u32(fork.size());
    file.zeros(32).raw(fork);
    return file.data();
}

// Pictures -----------------------------------------------------------------

// PackBits: runs of three or more equal bytes repeated, the rest literal.
inline QByteArray packBits(const QByteArray &row)
{
    Bytes packed;
    qsizetype i = 0;
    while (i < row.size()) {
        qsizetype run = 1;
        while (i + run < row.size() && run < 128 && row[i + run] == row[i])
            ++run;
        if (run >= 3) {
            packed.u8(257 - int(run)).u8(uchar(row[i]));
            i += run;
            continue;
        }
        qsizetype literal = 0;
        while (i + literal < row.size() && literal < 128) {
            if (i + literal + 2 < row.size() && row[i + literal] == row[i + literal + 1]
                && row[i + literal] == row[i + literal + 2])
                break;
            ++literal;
        }
        packed.u8(int(literal) - 1).raw(row.mid(i, literal));
        i += literal;
    }
    return packed.data();
}

inline void putRect(Bytes &bytes, const QRect &rect)
{
    bytes.u16(rect.top()).u16(rect.left()).u16(rect.top() + rect.height()).u16(rect.left() + rect.width());
}

// Pixels of a raster as rows of colours (0xRRGGBB).
using PixelRows = QList<QList<quint32>>;

// A picture of the old format, version 1 or 2, opcode by opcode.
class Picture
{
public:
    Picture(int version, const QRect &frame) : m_version(version)
    {
        m_bytes.u16(0);
        putRect(m_bytes, frame);
        if (version == 1) {
            m_bytes.u8(0x11).u8(0x01);
        } else {
            m_bytes.u16(0x0011).u16(0x02FF).u16(0x0C00).u16(0xFFFE).u16(0).u32(0x00480000).u32(0x00480000);
            putRect(m_bytes, frame);
            m_bytes.u32(0);
        }
    }

    // An opcode with its data as given.
    Picture &op(int opcode, const QByteArray &data = {})
    {
        opcodeWord(opcode);
        m_bytes.raw(data);
        return endOp();
    }

    // A 1-bit bitmap (set = black), unpacked (BitsRect) or packed.
    Picture &bitmap(const QRect &bounds, const QList<QByteArray> &rows, bool packed, const QRect &target = {})
    {
        const int rowBytes = int(rows.value(0).size());
        opcodeWord(packed ? 0x98 : 0x90);
        m_bytes.u16(rowBytes);
        putRect(m_bytes, bounds);
        putRect(m_bytes, bounds);
        putRect(m_bytes, target.isNull() ? bounds : target);
        m_bytes.u16(0);
        putRows(rows, packed && rowBytes >= 8, rowBytes);
        return endOp();
    }

    // An 8-bit indexed pixel map with its colour table, packed; with a mask
    // region when asked (PackBitsRgn).
    Picture &indexed8(const QRect &bounds, const QList<quint32> &colours, const QList<QByteArray> &rows,
                      bool withRegion = false, const QRect &target = {})
    {
        const int rowBytes = int(rows.value(0).size());
        opcodeWord(withRegion ? 0x99 : 0x98);
        m_bytes.u16(0x8000 | rowBytes);
        putRect(m_bytes, bounds);
        m_bytes.u16(0).u16(0).u32(0).u32(0x00480000).u32(0x00480000).u16(0).u16(8).u16(1).u16(8);
        m_bytes.u32(0).u32(0).u32(0);
        m_bytes.u32(0).u16(0).u16(int(colours.size()) - 1);
        for (int i = 0; i < colours.size(); ++i)
            m_bytes.u16(i).u16(int(colours[i] >> 16 & 0xFF) * 257).u16(int(colours[i] >> 8 & 0xFF) * 257).u16(int(colours[i] & 0xFF) * 257);
        putRect(m_bytes, bounds);
        putRect(m_bytes, target.isNull() ? bounds : target);
        m_bytes.u16(0);
        if (withRegion) {
            m_bytes.u16(10);
            putRect(m_bytes, bounds);
        }
        putRows(rows, rowBytes >= 8, rowBytes);
        return endOp();
    }

    // Direct colour: 32 bits with pack type 1 (unpacked), 2 (pad byte
    // dropped) or 4 (component planes packed), or 16 bits with pack type 3.
    Picture &direct(const QRect &bounds, const PixelRows &pixels, int pixelSize, int packType)
    {
        const int width = bounds.width();
        const int rowBytes = width * pixelSize / 8;
        opcodeWord(0x9A);
        m_bytes.u32(0xFF).u16(0x8000 | rowBytes);
        putRect(m_bytes, bounds);
        m_bytes.u16(0).u16(packType).u32(0).u32(0x00480000).u32(0x00480000).u16(16).u16(pixelSize);
        m_bytes.u16(3).u16(pixelSize == 16 ? 5 : 8).u32(0).u32(0).u32(0);
        putRect(m_bytes, bounds);
        putRect(m_bytes, bounds);
        m_bytes.u16(0);
        for (const QList<quint32> &line : pixels) {
            Bytes row;
            for (int plane = 0; plane < (packType == 4 ? 3 : 1); ++plane) {
                for (const quint32 rgb : line) {
                    const int r = rgb >> 16 & 0xFF, g = rgb >> 8 & 0xFF, b = rgb & 0xFF;
                    if (pixelSize == 16)
                        row.u16((r >> 3) << 10 | (g >> 3) << 5 | b >> 3);
                    else if (packType == 1)
                        row.u8(0).u8(r).u8(g).u8(b);
                    else if (packType == 2)
                        row.u8(r).u8(g).u8(b);
                    else
                        row.u8(plane == 0 ? r : plane == 1 ? g : b);
                }
            }
            if (packType == 1 || packType == 2)
                m_bytes.raw(row.data());
            else
                putPacked(packType == 3 ? packWords(row.data()) : packBits(row.data()), rowBytes);
        }
        return endOp();
    }

    QByteArray data()
    {
        Bytes end = m_bytes;
        if (m_version == 1)
            end.u8(0xFF);
        else
            end.alignToWord().u16(0x00FF);
        return end.data();
    }

private:
    void opcodeWord(int opcode)
    {
        if (m_version == 1)
            m_bytes.u8(opcode);
        else
            m_bytes.u16(opcode);
    }
    Picture &endOp()
    {
        if (m_version == 2)
            m_bytes.alignToWord();
        return *this;
    }
    void putPacked(const QByteArray &packed, int rowBytes)
    {
        if (rowBytes > 250)
            m_bytes.u16(int(packed.size()));
        else
            m_bytes.u8(int(packed.size()));
        m_bytes.raw(packed);
    }
    void putRows(const QList<QByteArray> &rows, bool packed, int rowBytes)
    {
        for (const QByteArray &row : rows) {
            if (packed)
                putPacked(packBits(row), rowBytes);
            else
                m_bytes.raw(row);
        }
    }
    // Word runs are written as literals only; the decoder's run handling is
    // the same for words as for bytes.
    static QByteArray packWords(const QByteArray &row)
    {
        Bytes packed;
        for (qsizetype i = 0; i < row.size(); i += 2 * 128) {
            const QByteArray chunk = row.mid(i, 2 * 128);
            packed.u8(int(chunk.size() / 2) - 1).raw(chunk);
        }
        return packed.data();
    }

    int m_version;
    Bytes m_bytes;
};

// A picture of eight pixels in a row, half of them set.
inline QByteArray smallPicture()
{
    return Picture(2, QRect(0, 0, 8, 1)).bitmap(QRect(0, 0, 8, 1), {QByteArray(1, '\x0F')}, false).data();
}

} // namespace legacy
