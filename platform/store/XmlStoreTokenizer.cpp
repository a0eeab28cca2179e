/*
 * Reads XML from a device through one buffer and hands it out token by token. Each next() calls
 * scanToken(), which picks a scanner by the bytes at m_begin; the scanner ends in done() with a
 * token, passed() when something is skipped, fail(), or NeedMore. On NeedMore fill() moves the
 * unread bytes to the front, reads on, and the same token is scanned again from its start. Names,
 * text and values are views into the buffer or the decoding strings, so they hold only until the
 * following next(). Quick paths take plain ASCII input; whatever they decline goes to full
 * scanners, which also word the errors.
 */
#include "platform/store/XmlStoreTokenizer.h"

#include <QIODevice>

#include <algorithm>
#include <array>
#include <cstring>
#include <optional>
#include <string_view>

namespace {

// Large enough that reading costs little per byte, small enough that the
// buffer stays a small part of what a store holds once read.
constexpr qsizetype chunkSize = 256 * 1024;
// The longest markup start scanToken tells apart: "<![CDATA[".
constexpr qsizetype longestMarkupStart = 9;
// More attributes than a store's tags have.
constexpr size_t fewAttributes = 8;

// The bytes that stand for themselves in one kind of character data: the
// printable ASCII characters but those the kind gives a meaning.
struct PlainBytes
{
    // Indexed by byte value. Bytes from 0x80 up stay false in each table, so they reach the UTF-8
    // checks.
    std::array<bool, 256> plain{};
    constexpr PlainBytes(const char *special, bool tabAndNewlinePlain)
    {
        // The range takes in 0x7F as well, which isXmlCharacter() also accepts.
        for (int byte = 0x20; byte < 0x80; ++byte)
            plain[size_t(byte)] = true;
        // A carriage return stays false whatever the flag, because decode() has to turn it into a
        // line end or a space.
        plain['\t'] = plain['\n'] = tabAndNewlinePlain;
        // Runs last, since it takes back bytes that the loop above has set.
        for (const char *s = special; *s; ++s)
            plain[uchar(*s)] = false;
    }
    // The cast matters where char is signed: a byte such as 0xC3 would otherwise be a negative
    // index.
    bool operator[](char byte) const { return plain[uchar(byte)]; }
};

// "]" is looked at in text for "]]>", which text cannot hold.
constexpr PlainBytes plainTextBytes("<&]", true);
// White space in an attribute value reads as a space.
constexpr PlainBytes plainAttributeBytes("<&", false);
// CDATA sections, comments and processing instructions: nothing but line ends.
constexpr PlainBytes plainLiteralBytes("", true);
// An attribute value as it mostly stands, read up to its closing quote.
constexpr PlainBytes plainDoubleQuotedBytes("<&\"", false);
// A double quote is plain here, as a single quote is in the table above. Tabs and line ends are
// plain in neither, so values holding them go to decode() to get their spaces.
constexpr PlainBytes plainSingleQuotedBytes("<&'", false);

// The ASCII part of what names may hold. A colon is in neither table, so a name stops in front of
// it and readName() can refuse it.
struct NameBytes
{
    // Only 128 entries: a byte has to be known to be below 0x80 before it is looked up.
    std::array<bool, 128> start{};
    std::array<bool, 128> rest{};
    constexpr NameBytes()
    {
        for (int byte = 'a'; byte <= 'z'; ++byte)
            start[size_t(byte)] = start[size_t(byte - 'a' + 'A')] = true;
        start['_'] = true;
        // Whatever starts a name may also go on with it, so this copy has to come after the last
        // start byte is set.
        rest = start;
        for (int byte = '0'; byte <= '9'; ++byte)
            rest[size_t(byte)] = true;
        rest['-'] = rest['.'] = true;
    }
};
constexpr NameBytes asciiNameBytes;

// False for non-ASCII bytes, even those that may start a name; readPlainStartTag() then gives up
// and leaves the tag to readStartTag().
bool isAsciiNameStart(char byte)
{
    return uchar(byte) < 0x80 && asciiNameBytes.start[uchar(byte)];
}

bool isAsciiNameRest(char byte)
{
    return uchar(byte) < 0x80 && asciiNameBytes.rest[uchar(byte)];
}

bool isXmlWhiteSpace(char byte)
{
    return byte == ' ' || byte == '\n' || byte == '\t' || byte == '\r';
}

// Returns `end` if there is nothing but white space, so callers compare with `end` before they
// read the byte.
const char *skipXmlWhiteSpace(const char *from, const char *end)
{
    while (from < end && isXmlWhiteSpace(*from))
        ++from;
    return from;
}

// Leaves out the control characters but tab, line feed and carriage return, the surrogates, and
// U+FFFE and U+FFFF.
bool isXmlCharacter(char32_t code)
{
    return code == 0x9 || code == 0xA || code == 0xD || (code >= 0x20 && code <= 0xD7FF)
        || (code >= 0xE000 && code <= 0xFFFD) || (code >= 0x10000 && code <= 0x10FFFF);
}

// For characters past ASCII only: nameEnd() looks ASCII bytes up in asciiNameBytes, and a letter
// such as "a" gives false here.
bool isNameStartCharacter(char32_t code)
{
    return (code >= 0xC0 && code <= 0xD6) || (code >= 0xD8 && code <= 0xF6) || (code >= 0xF8 && code <= 0x2FF)
        || (code >= 0x370 && code <= 0x37D) || (code >= 0x37F && code <= 0x1FFF) || code == 0x200C || code == 0x200D
        || (code >= 0x2070 && code <= 0x218F) || (code >= 0x2C00 && code <= 0x2FEF) || (code >= 0x3001 && code <= 0xD7FF)
        || (code >= 0xF900 && code <= 0xFDCF) || (code >= 0xFDF0 && code <= 0xFFFD) || (code >= 0x10000 && code <= 0xEFFFF);
}

// Adds the characters that may go on with a name but not start it, such as the combining marks
// from U+0300 to U+036F.
bool isNameCharacter(char32_t code)
{
    return isNameStartCharacter(code) || code == 0xB7 || (code >= 0x300 && code <= 0x36F) || code == 0x203F
        || code == 0x2040;
}

// The length of the one character's well-formed UTF-8 sequence at `at`, 0
// if there is none before `end`; the character goes into *code.
int utf8SequenceLength(const char *at, const char *end, char32_t *code)
{
    // Read before any bounds check, so `at` must lie before `end`. An ASCII byte gives 0 like a
    // malformed one; callers deal with ASCII first.
    const uchar lead = uchar(*at);
    int length = 0;
    char32_t value = 0;
    // The second byte's range excludes overlong forms, surrogates and
    // characters past U+10FFFF.
    uchar low = 0x80;
    uchar high = 0xBF;
    // 0xC0 and 0xC1 are left out because they could only lead overlong forms of ASCII characters.
    if (lead >= 0xC2 && lead < 0xE0) {
        length = 2;
        value = lead & 0x1F;
    } else if (lead >= 0xE0 && lead < 0xF0) {
        length = 3;
        value = lead & 0x0F;
        // E0 A0 80 is U+0800, the first character that needs three bytes; ED 9F BF is U+D7FF, the
        // last before the surrogates.
        low = lead == 0xE0 ? 0xA0 : low;
        high = lead == 0xED ? 0x9F : high;
    } else if (lead >= 0xF0 && lead < 0xF5) {
        length = 4;
        value = lead & 0x07;
        // F0 90 80 80 is U+10000, the first character that needs four bytes; F4 8F BF BF is
        // U+10FFFF, the last there is.
        low = lead == 0xF0 ? 0x90 : low;
        high = lead == 0xF4 ? 0x8F : high;
    } else {
        return 0;
    }
    // A sequence cut short counts as malformed. That is right because callers pass the end of a
    // whole piece of markup or text, not the point where the buffer happens to stop.
    if (end - at < length)
        return 0;
    for (int i = 1; i < length; ++i) {
        const uchar byte = uchar(at[i]);
        if (byte < (i == 1 ? low : 0x80) || byte > (i == 1 ? high : 0xBF))
            return 0;
        // Each further byte adds six bits: E2 82 AC starts as 0x2, becomes 0x82 and then 0x20AC.
        value = value << 6 | (byte & 0x3F);
    }
    *code = value;
    return length;
}

// The reverse of utf8SequenceLength(). It checks nothing itself; readReference() lets only
// characters through that isXmlCharacter() accepts. U+00E9 gives C3 (0xC0 | 3) and A9 (0x80 |
// 0x29).
void appendUtf8(std::string &into, char32_t code)
{
    if (code < 0x80) {
        into += char(code);
    } else if (code < 0x800) {
        into += {char(0xC0 | code >> 6), char(0x80 | (code & 0x3F))};
    } else if (code < 0x10000) {
        into += {char(0xE0 | code >> 12), char(0x80 | (code >> 6 & 0x3F)), char(0x80 | (code & 0x3F))};
    } else {
        into += {char(0xF0 | code >> 18), char(0x80 | (code >> 12 & 0x3F)), char(0x80 | (code >> 6 & 0x3F)),
                 char(0x80 | (code & 0x3F))};
    }
}

// The character a reference's body (between "&#" and ";") names, or 0.
char32_t referencedCharacter(QByteArrayView digits)
{
    int base = 10;
    // Only a small "x" marks hexadecimal. "X41" is read as decimal and fails at its first
    // character.
    if (digits.startsWith('x')) {
        base = 16;
        digits = digits.sliced(1);
    }
    // Catches "&#;" and "&#x;", which would otherwise pass as the number 0.
    if (digits.isEmpty())
        return 0;
    char32_t code = 0;
    for (const char digit : digits) {
        int value = 0;
        if (digit >= '0' && digit <= '9')
            value = digit - '0';
        else if (base == 16 && digit >= 'a' && digit <= 'f')
            value = digit - 'a' + 10;
        else if (base == 16 && digit >= 'A' && digit <= 'F')
            value = digit - 'A' + 10;
        else
            return 0;
        // "x41" gives 4, then 4 * 16 + 1 = 65, the letter "A".
        code = code * char32_t(base) + char32_t(value);
        // Tested after each digit, so that any run of digits stays within 32 bits: the largest
        // value reached is 0x10FFFF * 16 + 15.
        if (code > 0x10FFFF)
            return 0;
    }
    // "&#0;" also ends as 0 and so is reported as a bad reference.
    return code;
}

// The end of the name that starts at `from`, `from` itself if none does.
const char *nameEnd(const char *from, const char *end)
{
    const char *at = from;
    while (at < end) {
        const uchar byte = uchar(*at);
        if (byte < 0x80) {
            // The first byte is held to the stricter start table, the later ones to the table that
            // also has digits, "-" and ".".
            if (!(at == from ? asciiNameBytes.start : asciiNameBytes.rest)[byte])
                break;
            ++at;
            continue;
        }
        char32_t code = 0;
        const int length = utf8SequenceLength(at, end, &code);
        // Malformed UTF-8 ends the name just as a foreign character does; readName() looks at the
        // byte again to tell the two apart.
        if (!length || !(at == from ? isNameStartCharacter(code) : isNameCharacter(code)))
            break;
        at += length;
    }
    return at;
}

QString characterError(char32_t code)
{
    // At least four digits, padded with zeros: byte 0x01 is reported as U+0001.
    return QStringLiteral("character U+%1 is not allowed in XML").arg(uint(code), 4, 16, QLatin1Char('0'));
}

} // namespace

// Nothing is read here; the first read comes when next() finds no bytes and calls fill().
XmlStoreTokenizer::XmlStoreTokenizer(QIODevice *device) : m_device(device) {}

XmlStoreTokenizer::~XmlStoreTokenizer() = default;

// Gives the line of m_lineAt, the start of the last token or the place of an error. Only the bytes
// since the last count are looked at, so asking often costs little. m_lineAt must not lie before
// m_linesCountedTo, because the difference goes to memchr as an unsigned length.
qint64 XmlStoreTokenizer::lineNumber() const
{
    const char *from = m_buffer.constData() + m_linesCountedTo;
    const char *to = m_buffer.constData() + m_lineAt;
    // Every byte of a store passes through here once: memchr skips whole
    // lines at a time where counting looks at each byte.
    qint64 lines = 0;
    for (const char *n = from; (n = static_cast<const char *>(std::memchr(n, '\n', size_t(to - n)))); ++n)
        ++lines;
    // A lone carriage return ends a line too.
    for (const char *r = from; (r = static_cast<const char *>(std::memchr(r, '\r', size_t(to - r)))); ++r)
        if (r + 1 == dataEnd() || r[1] != '\n')
            ++lines;
    m_linesBefore += lines;
    // Moves up together with m_linesBefore, so that no byte is counted twice.
    m_linesCountedTo = m_lineAt;
    return m_linesBefore;
}

XmlStoreTokenizer::Token XmlStoreTokenizer::next()
{
    // The end and a failure are both final: further calls give the same token again and leave the
    // buffer and the error alone.
    if (m_token == Token::EndOfDocument || !m_error.isEmpty())
        return m_token;
    // "<a/>" gives two tokens from one tag. scanStartTag() has already closed the element, and
    // m_name still holds its name because nothing was scanned in between.
    if (m_emptyElementOpen) {
        m_emptyElementOpen = false;
        m_attributes.clear();
        m_token = Token::EndElement;
        return m_token;
    }
    for (;;) {
        // Cleared together, as an attribute may refer to its value by an offset into
        // m_decodedValues.
        m_attributes.clear();
        m_decodedValues.clear();
        switch (scanToken()) {
        case Step::Done:
            return m_token;
        // A comment, a processing instruction, white space outside the root or the look for a byte
        // order mark: there is no token to give, so scanning goes on.
        case Step::Passed:
            continue;
        case Step::NeedMore:
            // Fails only on a read error, whose message fill() has then set. At the device's end
            // it succeeds with m_deviceAtEnd set, and the next scan decides what the end means.
            if (!fill()) {
                m_token = Token::Invalid;
                return m_token;
            }
            continue;
        case Step::Failed:
            m_token = Token::Invalid;
            return m_token;
        }
    }
}

// Makes room by dropping the bytes before m_begin, then reads behind those kept. Pointers and
// views into the buffer from before the call are void afterwards, which is why scanners return
// NeedMore and start over.
bool XmlStoreTokenizer::fill()
{
    // The lines of what goes are counted before it goes.
    m_lineAt = m_begin;
    lineNumber();
    const qsizetype kept = m_end - m_begin;
    char *data = m_buffer.data();
    // The two ranges may overlap, which rules out memcpy.
    std::memmove(data, data + m_begin, size_t(kept));
    m_dropped += m_begin;
    m_begin = 0;
    m_end = kept;
    // Both offsets refer to the moved data from here on; the lines before it are already in
    // m_linesBefore.
    m_lineAt = 0;
    m_linesCountedTo = 0;
    // A token longer than a chunk is scanned again from its start once the
    // rest of it is in: reading at least as much again as is held keeps the
    // scans of one token within twice its length. Room for two chunks keeps
    // the buffer as it is while tokens are shorter than a chunk.
    const qsizetype wanted = std::max(chunkSize, kept);
    if (m_buffer.size() < kept + wanted)
        m_buffer.resize(std::max(kept + wanted, 2 * chunkSize));
    // Asks for all the free room, which can be more than `wanted`.
    const qint64 read = m_device->read(m_buffer.data() + m_end, m_buffer.size() - m_end);
    if (read < 0) {
        fail(dataEnd(), QStringLiteral("cannot read the file: %1").arg(m_device->errorString()));
        return false;
    }
    m_end += qsizetype(read);
    // Only a read that brings nothing marks the end. A short read merely leads to another scan
    // and, if need be, another read.
    m_deviceAtEnd = read == 0;
    return true;
}

// `at` must point into the buffer or at its end, since it becomes the offset whose line
// lineNumber() reports. Setting m_error is what makes next() stop for good.
XmlStoreTokenizer::Step XmlStoreTokenizer::fail(const char *at, const QString &message)
{
    m_lineAt = at - m_buffer.constData();
    m_error = message;
    return Step::Failed;
}

// fail() for the helpers that return bool, so that they can refuse and return in one statement.
bool XmlStoreTokenizer::refuse(const char *at, const QString &message)
{
    fail(at, message);
    return false;
}

// Two positions are kept apart: `start` gives the token's line number, `end` is where the next
// scan begins.
XmlStoreTokenizer::Step XmlStoreTokenizer::done(Token token, const char *start, const char *end)
{
    m_token = token;
    m_lineAt = start - m_buffer.constData();
    m_begin = end - m_buffer.constData();
    if (m_place == Place::BeforeDeclaration)
        m_place = Place::BeforeRoot;
    return Step::Done;
}

// Leaves m_token and m_lineAt as they are. Anything passed uses up the place for an XML
// declaration, even white space: a space before "<?xml" gets the declaration refused.
XmlStoreTokenizer::Step XmlStoreTokenizer::passed(const char *end)
{
    m_begin = end - m_buffer.constData();
    if (m_place == Place::BeforeDeclaration)
        m_place = Place::BeforeRoot;
    return Step::Passed;
}

// Returns the position after the delimiter, not its start, so callers take its length off again to
// get the content's end. Null means it is not among the bytes held so far, which is an error only
// at the device's end.
const char *XmlStoreTokenizer::find(const char *from, QByteArrayView delimiter) const
{
    const QByteArrayView rest(from, dataEnd() - from);
    const qsizetype at = rest.indexOf(delimiter);
    return at < 0 ? nullptr : from + at + delimiter.size();
}

XmlStoreTokenizer::Step XmlStoreTokenizer::scanToken()
{
    const char *start = m_buffer.constData() + m_begin;
    const qsizetype available = m_end - m_begin;
    if (available == 0) {
        if (!m_deviceAtEnd)
            return Step::NeedMore;
        // Only a closed root may precede the end. An empty file fails here too, as its place is
        // still Start.
        if (m_place != Place::AfterRoot)
            return fail(start, QStringLiteral("premature end of the file"));
        return done(Token::EndOfDocument, start, start);
    }
    if (m_place == Place::Start) {
        constexpr QByteArrayView byteOrderMark("\xEF\xBB\xBF");
        // With fewer than three bytes held, the start of a mark could not be told from text.
        if (available < byteOrderMark.size() && !m_deviceAtEnd)
            return Step::NeedMore;
        // UTF-8's byte order mark may lead the file, once.
        if (QByteArrayView(start, available).startsWith(byteOrderMark))
            m_begin += byteOrderMark.size();
        // Moves on whether or not there was a mark, so this is looked at once per file.
        m_place = Place::BeforeDeclaration;
        return Step::Passed;
    }
    if (*start != '<')
        return scanText(start);
    // Otherwise "<![CD" at the buffer's end would be taken for malformed markup. At the device's
    // end a shorter rest is fine: "</a>" has only four bytes.
    if (available < longestMarkupStart && !m_deviceAtEnd)
        return Step::NeedMore;
    return scanMarkup(start);
}

XmlStoreTokenizer::Step XmlStoreTokenizer::scanMarkup(const char *start)
{
    const QByteArrayView head(start, std::min(qsizetype(dataEnd() - start), longestMarkupStart));
    // A store is start and end tags by the million: the byte after '<' tells
    // them apart without comparing strings.
    const char second = head.size() > 1 ? head[1] : '\0';
    if (second == '/')
        return scanEndTag(start);
    if (second == '?')
        return scanProcessingInstruction(start);
    if (second != '!')
        return scanStartTag(start);
    if (head.startsWith("<!--"))
        return scanComment(start);
    if (head.startsWith("<![CDATA[")) {
        // The section becomes a Text token, and text other than white space belongs inside the
        // root only.
        if (m_place != Place::InRoot)
            return fail(start, QStringLiteral("a CDATA section outside the root element"));
        return scanCData(start);
    }
    if (head.startsWith("<!DOCTYPE"))
        return fail(start, QStringLiteral("document type declarations are not allowed"));
    return fail(start, QStringLiteral("malformed markup"));
}

XmlStoreTokenizer::Step XmlStoreTokenizer::scanText(const char *start)
{
    // Text that stands as it is up to the next tag, as a store's mostly
    // does, is read in one pass rather than found and then decoded.
    if (m_place == Place::InRoot) {
        const char *plainEnd = start;
        while (plainEnd < dataEnd() && plainTextBytes[*plainEnd])
            ++plainEnd;
        // Plain bytes that run up to the buffer's end prove nothing, as the text may go on in the
        // next chunk; that case falls through to the code below.
        if (plainEnd < dataEnd() && *plainEnd == '<') {
            m_text = QByteArrayView(start, plainEnd);
            return done(Token::Text, start, plainEnd);
        }
    }
    const char *end = static_cast<const char *>(std::memchr(start, '<', size_t(dataEnd() - start)));
    if (!end) {
        // A run of text is given out whole, so its end has to be seen first. A comment or CDATA
        // section in between still splits text into several tokens.
        if (!m_deviceAtEnd)
            return Step::NeedMore;
        // Inside the root this text is still given out; the scan after it reports the premature
        // end.
        end = dataEnd();
    }
    if (m_place != Place::InRoot) {
        // Only white space may stand here. The error points at the first other character, so its
        // line is right even after blank lines.
        const char *text = skipXmlWhiteSpace(start, end);
        if (text != end)
            return fail(text, m_place == Place::AfterRoot ? QStringLiteral("text after the root element")
                                                          : QStringLiteral("text before the root element"));
        return passed(end);
    }
    m_decodedText.clear();
    bool verbatim = false;
    if (!decode(start, end, Context::Text, m_decodedText, &verbatim))
        return Step::Failed;
    // Either a view of the buffer or of m_decodedText, which therefore has to stay as it is until
    // the next scan.
    m_text = verbatim ? QByteArrayView(start, end) : QByteArrayView(m_decodedText);
    return done(Token::Text, start, end);
}

XmlStoreTokenizer::Step XmlStoreTokenizer::scanCData(const char *start)
{
    const char *contentStart = start + longestMarkupStart;
    const char *end = find(contentStart, "]]>");
    if (!end)
        return m_deviceAtEnd ? fail(dataEnd(), QStringLiteral("unclosed CDATA section")) : Step::NeedMore;
    m_decodedText.clear();
    bool verbatim = false;
    // "<" and "&" stand for themselves here, so "<![CDATA[a<b]]>" gives the text "a<b". Only line
    // ends are changed. Unlike other text, this token can be empty.
    if (!decode(contentStart, end - 3, Context::Literal, m_decodedText, &verbatim))
        return Step::Failed;
    m_text = verbatim ? QByteArrayView(contentStart, end - 3) : QByteArrayView(m_decodedText);
    return done(Token::Text, start, end);
}

XmlStoreTokenizer::Step XmlStoreTokenizer::scanComment(const char *start)
{
    const char *contentStart = start + 4;
    // Searching after "<!--" keeps "<!-->" from counting as a whole comment.
    const char *end = find(contentStart, "-->");
    if (!end)
        return m_deviceAtEnd ? fail(dataEnd(), QStringLiteral("unclosed comment")) : Step::NeedMore;
    const QByteArrayView content(contentStart, end - 3);
    // "--" only closes a comment, so it cannot end with "-" either.
    if (const qsizetype dashes = content.indexOf("--"); dashes >= 0)
        return fail(contentStart + dashes, QStringLiteral("\"--\" inside a comment"));
    // In "<!--a--->" the first "-->" leaves "a-" as content, which the search for "--" does not
    // catch.
    if (content.endsWith('-'))
        return fail(end - 4, QStringLiteral("\"--\" inside a comment"));
    if (!checkCharacters(content.begin(), content.end()))
        return Step::Failed;
    return passed(end);
}

XmlStoreTokenizer::Step XmlStoreTokenizer::scanProcessingInstruction(const char *start)
{
    const char *end = find(start + 2, "?>");
    if (!end)
        return m_deviceAtEnd ? fail(dataEnd(), QStringLiteral("unclosed processing instruction")) : Step::NeedMore;
    const char *contentEnd = end - 2;
    const char *targetEnd = readName(start + 2, contentEnd);
    if (!targetEnd)
        return Step::Failed;
    const QByteArrayView target(start + 2, targetEnd);
    // Matched in any case but accepted only in small letters: "<?XML?>" is refused wherever it
    // stands.
    if (target.compare("xml", Qt::CaseInsensitive) == 0) {
        if (m_place != Place::BeforeDeclaration || target != "xml")
            return fail(start, QStringLiteral("the XML declaration must open the file"));
        // The declaration's attributes end up in m_attributes like a tag's, but next() clears them
        // before it scans on, so no token shows them.
        return readDeclaration(targetEnd, contentEnd) ? passed(end) : Step::Failed;
    }
    // The target must be set off by white space: "<?a+b?>" is refused at the "+".
    if (targetEnd != contentEnd && !isXmlWhiteSpace(*targetEnd))
        return fail(targetEnd, QStringLiteral("malformed processing instruction"));
    return checkCharacters(targetEnd, contentEnd) ? passed(end) : Step::Failed;
}

bool XmlStoreTokenizer::readDeclaration(const char *from, const char *end)
{
    if (!readAttributes(from, end))
        return false;
    // In this order, the version alone required.
    static const QByteArrayView names[] = {"version", "encoding", "standalone"};
    size_t next = 0;
    // `next` only moves forward, so each attribute must come later in the list than the one
    // before. With encoding before version, encoding leaves `next` at 2, version then runs it to
    // 3, and the declaration is refused. An unknown name runs to the end in the same way.
    for (const Attribute &attribute : m_attributes) {
        while (next < std::size(names) && attribute.name != names[next])
            ++next;
        if (next++ == std::size(names))
            return refuse(from, QStringLiteral("malformed XML declaration"));
    }
    // The loop above lets names be left out, the version among them, so that is checked on its
    // own.
    if (m_attributes.empty() || m_attributes.front().name != names[0])
        return refuse(from, QStringLiteral("malformed XML declaration"));
    const QByteArrayView version = attribute(QLatin1StringView("version"));
    if (version != "1.0")
        return refuse(from, QStringLiteral("unsupported XML version %1").arg(QString::fromUtf8(version)));
    const QByteArrayView encoding = attribute(QLatin1StringView("encoding"));
    // An encoding that reads as empty passes. Any other has to be UTF-8, in either spelling, as
    // the scanners decode nothing else.
    if (!encoding.isEmpty() && encoding.compare("UTF-8", Qt::CaseInsensitive) != 0
        && encoding.compare("UTF8", Qt::CaseInsensitive) != 0)
        return refuse(from, QStringLiteral("the file is in %1; only UTF-8 can be read").arg(QString::fromUtf8(encoding)));
    const QByteArrayView standalone = attribute(QLatin1StringView("standalone"));
    if (!standalone.isEmpty() && standalone != "yes" && standalone != "no")
        return refuse(from, QStringLiteral("malformed XML declaration"));
    return true;
}

// Tries the quick reader first and takes the full one for what it declines. The element's state
// changes only once the whole tag is read, so a NeedMore leaves nothing to undo.
XmlStoreTokenizer::Step XmlStoreTokenizer::scanStartTag(const char *start)
{
    if (m_place == Place::AfterRoot)
        return fail(start, QStringLiteral("a second root element"));
    bool empty = false;
    const char *end = readPlainStartTag(start, &empty);
    if (!end) {
        // The quick reader may have added attributes before it gave up.
        m_attributes.clear();
        m_decodedValues.clear();
        const Step step = readStartTag(start, &empty, &end);
        if (step != Step::Done)
            return step;
    }
    // The open names stand one after another in a single string, with the offset of each: inside
    // "<a><bc>" it is "abc" with 0 and 1. They are copied because fill() drops the tag's own
    // bytes.
    m_openNameStarts.push_back(qsizetype(m_openNames.size()));
    m_openNames.append(m_name.data(), size_t(m_name.size()));
    m_place = Place::InRoot;
    m_emptyElementOpen = empty;
    // Has to follow the push and the change of place: it takes the name off again and, for an
    // empty root, sets AfterRoot.
    if (empty)
        closeElement();
    return done(Token::StartElement, start, end);
}

// Null is no error. It means that the tag is not plain or not wholly in the buffer, and no message
// is set; readStartTag() finds out which. On success it returns the position after ">".
const char *XmlStoreTokenizer::readPlainStartTag(const char *start, bool *empty)
{
    const char *end = dataEnd();
    const char *at = start + 1;
    if (at == end || !isAsciiNameStart(*at))
        return nullptr;
    while (++at < end && isAsciiNameRest(*at)) {
    }
    m_name = QByteArrayView(start + 1, at);
    for (;;) {
        if (at == end)
            return nullptr;
        if (*at == '>')
            break;
        if (*at == '/') {
            if (at + 1 == end || at[1] != '>')
                return nullptr;
            *empty = true;
            ++at;
            break;
        }
        // A colon or non-ASCII byte in the name ends up here, as does an attribute that follows a
        // closing quote without white space.
        if (!isXmlWhiteSpace(*at))
            return nullptr;
        at = skipXmlWhiteSpace(at, end);
        if (at == end || *at == '>' || *at == '/')
            continue;
        const char *nameStart = at;
        if (!isAsciiNameStart(*at))
            return nullptr;
        while (++at < end && isAsciiNameRest(*at)) {
        }
        const char *nameEnd = at;
        at = skipXmlWhiteSpace(at, end);
        if (at == end || *at != '=')
            return nullptr;
        at = skipXmlWhiteSpace(at + 1, end);
        if (at == end || (*at != '"' && *at != '\''))
            return nullptr;
        const char quote = *at;
        const PlainBytes &plain = quote == '"' ? plainDoubleQuotedBytes : plainSingleQuotedBytes;
        const char *valueStart = ++at;
        // The table stops at the closing quote and at each byte that would need checking or
        // decoding. A value that reaches its quote can thus be used as it stands in the buffer.
        while (at < end && plain[*at])
            ++at;
        if (at == end || *at != quote)
            return nullptr;
        m_attributes.push_back({QByteArrayView(nameStart, nameEnd), valueStart, 0, at - valueStart});
        ++at;
    }
    // Many attributes are left to the reader that sorts them, and a repeated one to the reader
    // that reports it.
    if (m_attributes.size() > fewAttributes || repeatedAmongFewAttributes())
        return nullptr;
    return at + 1;
}

XmlStoreTokenizer::Step XmlStoreTokenizer::readStartTag(const char *start, bool *empty, const char **tagEnd)
{
    // The tag's ">", outside its quoted values; "<" cannot be inside a tag at all.
    const char *end = start + 1;
    char quote = 0;
    for (; end < dataEnd(); ++end) {
        const char byte = *end;
        // A "<" ends the search even inside quotes, so a missing closing quote is noticed at the
        // next tag instead of after reading the rest of the file.
        if (byte == '<' || (!quote && byte == '>'))
            break;
        if (quote)
            quote = byte == quote ? 0 : quote;
        else if (byte == '"' || byte == '\'')
            quote = byte;
    }
    if (end == dataEnd())
        return m_deviceAtEnd ? fail(end, QStringLiteral("premature end of the file")) : Step::NeedMore;
    if (*end == '<')
        return fail(end, QStringLiteral("\"<\" inside a tag"));
    *empty = end[-1] == '/' && end - 1 > start + 1;
    // The "/" of an empty element's tag is cut off first, as it would otherwise be read as the
    // start of an attribute.
    const char *nameEnd = readName(start + 1, end - (*empty ? 1 : 0));
    if (!nameEnd || !readAttributes(nameEnd, end - (*empty ? 1 : 0)))
        return Step::Failed;
    m_name = QByteArrayView(start + 1, nameEnd);
    *tagEnd = end + 1;
    return Step::Done;
}

XmlStoreTokenizer::Step XmlStoreTokenizer::scanEndTag(const char *start)
{
    // Nearly always the open element's name and ">" at once: nothing to
    // check that its start tag did not.
    if (!m_openNameStarts.empty()) {
        // The innermost open name is the string's tail from the last offset on.
        const QByteArrayView open = QByteArrayView(m_openNames).sliced(m_openNameStarts.back());
        // Measured before any pointer is made past the buffer's end.
        const char *name = start + 2;
        if (dataEnd() - name > open.size() && name[open.size()] == '>'
            && spells(QByteArrayView(name, open.size()), QLatin1StringView(open))) {
            const char *nameEnd = name + open.size();
            // Points into the buffer rather than at `open`, whose bytes closeElement() cuts off.
            m_name = QByteArrayView(name, nameEnd);
            closeElement();
            return done(Token::EndElement, start, nameEnd + 1);
        }
    }
    // Reached by "</a >", by a name that does not match and by a tag that the buffer holds only in
    // part.
    const char *end = static_cast<const char *>(std::memchr(start, '>', size_t(dataEnd() - start)));
    if (!end)
        return m_deviceAtEnd ? fail(dataEnd(), QStringLiteral("premature end of the file")) : Step::NeedMore;
    const char *nameEnd = readName(start + 2, end);
    if (!nameEnd)
        return Step::Failed;
    if (skipXmlWhiteSpace(nameEnd, end) != end)
        return fail(nameEnd, QStringLiteral("malformed end tag"));
    m_name = QByteArrayView(start + 2, nameEnd);
    // Happens before the root as well as after it, where no element is open.
    if (m_openNameStarts.empty())
        return fail(start, QStringLiteral("unexpected end tag </%1>").arg(QString::fromUtf8(m_name)));
    const QByteArrayView open = QByteArrayView(m_openNames).sliced(m_openNameStarts.back());
    if (open != m_name)
        return fail(start, QStringLiteral("end tag </%1> does not match <%2>")
                               .arg(QString::fromUtf8(m_name), QString::fromUtf8(open)));
    closeElement();
    return done(Token::EndElement, start, end + 1);
}

// Needs an open element, as back() on an empty list is undefined. With "abc" and offsets 0 and 1,
// closing leaves "a" and 0. Closing the last one ends the root.
void XmlStoreTokenizer::closeElement()
{
    m_openNames.resize(size_t(m_openNameStarts.back()));
    m_openNameStarts.pop_back();
    if (m_openNameStarts.empty())
        m_place = Place::AfterRoot;
}

// Returns the name's end, or null with the error set. What follows the name is left to the caller.
// The bad byte and the colon are tested before the empty name, so that ":a" is reported for its
// colon.
const char *XmlStoreTokenizer::readName(const char *from, const char *end)
{
    const char *at = nameEnd(from, end);
    char32_t code = 0;
    if (at < end && uchar(*at) >= 0x80 && !utf8SequenceLength(at, end, &code)) {
        refuse(at, QStringLiteral("malformed UTF-8"));
        return nullptr;
    }
    if (at < end && *at == ':') {
        refuse(at, QStringLiteral("a name with a colon, as namespaces give, has no place in a store"));
        return nullptr;
    }
    if (at == from) {
        refuse(at, QStringLiteral("expected a name"));
        return nullptr;
    }
    return at;
}

// The range excludes the tag's ">" and any "/" before it. Attributes are added to m_attributes in
// the order they stand in.
bool XmlStoreTokenizer::readAttributes(const char *from, const char *end)
{
    const char *at = from;
    for (;;) {
        const char *nameStart = skipXmlWhiteSpace(at, end);
        if (nameStart == end)
            break;
        // No white space was skipped, as between the two in a="1"b="2".
        if (nameStart == at)
            return refuse(at, QStringLiteral("expected white space before an attribute"));
        const char *nameEnd = readName(nameStart, end);
        if (!nameEnd)
            return false;
        const char *equals = skipXmlWhiteSpace(nameEnd, end);
        if (equals == end || *equals != '=')
            return refuse(equals, QStringLiteral("expected \"=\" after an attribute name"));
        const char *open = skipXmlWhiteSpace(equals + 1, end);
        if (open == end || (*open != '"' && *open != '\''))
            return refuse(open, QStringLiteral("expected a quoted attribute value"));
        // Looks for the same quote that opened the value, so the other kind may stand inside it.
        const char *close = static_cast<const char *>(std::memchr(open + 1, *open, size_t(end - open - 1)));
        if (!close)
            return refuse(open, QStringLiteral("unclosed attribute value"));
        // Kept as an offset because all decoded values share one string, whose memory may move as
        // later ones are appended.
        const auto valueStart = qsizetype(m_decodedValues.size());
        bool verbatim = false;
        if (!decode(open + 1, close, Context::AttributeValue, m_decodedValues, &verbatim))
            return false;
        // A value as it stands is recorded by its pointer into the buffer; a decoded one has a
        // null pointer and its offset instead.
        if (verbatim)
            m_attributes.push_back({QByteArrayView(nameStart, nameEnd), open + 1, 0, close - open - 1});
        else
            m_attributes.push_back({QByteArrayView(nameStart, nameEnd), nullptr, valueStart,
                                    qsizetype(m_decodedValues.size()) - valueStart});
        at = close + 1;
    }
    return checkRepeatedAttributes(from);
}

std::optional<QByteArrayView> XmlStoreTokenizer::repeatedAmongFewAttributes() const
{
    // Each pair is compared once, at most 28 comparisons for eight attributes.
    for (auto attribute = m_attributes.begin(); attribute != m_attributes.end(); ++attribute)
        for (auto earlier = m_attributes.begin(); earlier != attribute; ++earlier)
            if (earlier->name == attribute->name)
                return attribute->name;
    return std::nullopt;
}

bool XmlStoreTokenizer::checkRepeatedAttributes(const char *tag)
{
    // A store's tags have a few attributes, compared pairwise; a hostile
    // tag's many are sorted, so that its repeats are neighbours.
    std::optional<QByteArrayView> repeated;
    if (m_attributes.size() <= fewAttributes) {
        repeated = repeatedAmongFewAttributes();
    } else {
        m_sortedNames.clear();
        // Sorting a separate list of names leaves m_attributes in the tag's order.
        for (const Attribute &attribute : m_attributes)
            m_sortedNames.emplace_back(attribute.name.data(), size_t(attribute.name.size()));
        std::sort(m_sortedNames.begin(), m_sortedNames.end());
        if (const auto twice = std::adjacent_find(m_sortedNames.begin(), m_sortedNames.end()); twice != m_sortedNames.end())
            repeated = QByteArrayView(twice->data(), qsizetype(twice->size()));
    }
    if (!repeated)
        return true;
    return refuse(tag, QStringLiteral("repeated attribute \"%1\"").arg(QString::fromUtf8(*repeated)));
}

// Checks [from, end) and appends its decoded form to `into`, which it does not clear, as attribute
// values share one string. If nothing had to change, `into` is left alone and *verbatim is true:
// the caller then uses the bytes where they are.
bool XmlStoreTokenizer::decode(const char *from, const char *end, Context context, std::string &into, bool *verbatim)
{
    const PlainBytes &plain = context == Context::Text             ? plainTextBytes
                            : context == Context::AttributeValue ? plainAttributeBytes
                                                                 : plainLiteralBytes;
    const char *at = from;
    // [copiedTo, at) stands as it is and is not yet in `into`.
    const char *copiedTo = from;
    bool copied = false;
    // Does not move copiedTo; each case below sets it after the bytes it has replaced.
    auto copyUpTo = [&](const char *to) {
        into.append(copiedTo, size_t(to - copiedTo));
        copied = true;
    };
    for (;;) {
        while (at < end && plain[*at])
            ++at;
        if (at == end)
            break;
        const char byte = *at;
        if (uchar(byte) >= 0x80) {
            char32_t code = 0;
            const int length = utf8SequenceLength(at, end, &code);
            if (!length)
                return refuse(at, QStringLiteral("malformed UTF-8"));
            if (!isXmlCharacter(code))
                return refuse(at, characterError(code));
            // A good character stays in the run that is copied later, so non-ASCII text alone does
            // not cause a copy.
            at += length;
            continue;
        }
        switch (byte) {
        case ']':
            if (QByteArrayView(at, end).startsWith("]]>"))
                return refuse(at, QStringLiteral("\"]]>\" is not allowed in text"));
            ++at;
            continue;
        // Only attribute values get here: text ends before the first "<", and the literal table
        // has it as plain.
        case '<':
            return refuse(at, QStringLiteral("\"<\" is not allowed in an attribute value"));
        case '\r':
            copyUpTo(at);
            into += context == Context::AttributeValue ? ' ' : '\n';
            // "\r\n" counts as one line end: "a\r\nb" becomes "a\nb" in text and "a b" in an
            // attribute value.
            at += at + 1 < end && at[1] == '\n' ? 2 : 1;
            copiedTo = at;
            continue;
        // Plain in the other contexts, so this is an attribute value. A tab written as "&#9;"
        // stays a tab, as readReference() appends it directly.
        case '\t':
        case '\n':
            copyUpTo(at);
            into += ' ';
            copiedTo = ++at;
            continue;
        case '&':
            copyUpTo(at);
            at = readReference(at, end, into);
            if (!at)
                return false;
            copiedTo = at;
            continue;
        default:
            return refuse(at, characterError(char32_t(uchar(byte))));
        }
    }
    // Adds the rest after the last replacement. Without any replacement the whole range stays
    // where it is.
    if (copied)
        copyUpTo(end);
    *verbatim = !copied;
    return true;
}

// `from` is at the "&". Returns the position after the ";", or null with the error set.
const char *XmlStoreTokenizer::readReference(const char *from, const char *end, std::string &into)
{
    const char *semicolon = static_cast<const char *>(std::memchr(from, ';', size_t(end - from)));
    if (!semicolon) {
        refuse(from, QStringLiteral("\"&\" that starts no reference"));
        return nullptr;
    }
    const QByteArrayView body(from + 1, semicolon);
    if (body.startsWith('#')) {
        const char32_t code = referencedCharacter(body.sliced(1));
        if (!code) {
            refuse(from, QStringLiteral("bad character reference"));
            return nullptr;
        }
        if (!isXmlCharacter(code)) {
            refuse(from, characterError(code));
            return nullptr;
        }
        // What is appended is not decoded again: "&#38;lt;" gives the four characters "&lt;", not
        // "<".
        appendUtf8(into, code);
        return semicolon + 1;
    }
    static const std::pair<QByteArrayView, char> predefined[] = {
        {"lt", '<'}, {"gt", '>'}, {"amp", '&'}, {"apos", '\''}, {"quot", '"'},
    };
    for (const auto &[name, character] : predefined) {
        if (body == name) {
            into += character;
            return semicolon + 1;
        }
    }
    // Only the message differs: "&abc;" is a well-formed name and so an entity reference, while in
    // "a & b;" the body starts with a space and the "&" stands alone.
    if (!body.isEmpty() && nameEnd(body.begin(), body.end()) == body.end())
        refuse(from, QStringLiteral("entity references are not allowed"));
    else
        refuse(from, QStringLiteral("\"&\" that starts no reference"));
    return nullptr;
}

// For comments and processing instructions, whose content is thrown away: it is checked as
// decode() would check it, but nothing is copied.
bool XmlStoreTokenizer::checkCharacters(const char *from, const char *end)
{
    const char *at = from;
    while (at < end) {
        while (at < end && plainLiteralBytes[*at])
            ++at;
        if (at == end)
            break;
        char32_t code = uchar(*at);
        // ASCII is handled here because utf8SequenceLength() gives 0 for it. A carriage return
        // passes the next check, while byte 0x01 is refused there.
        const int length = code < 0x80 ? 1 : utf8SequenceLength(at, end, &code);
        if (!length)
            return refuse(at, QStringLiteral("malformed UTF-8"));
        if (!isXmlCharacter(code))
            return refuse(at, characterError(code));
        at += length;
    }
    return true;
}
