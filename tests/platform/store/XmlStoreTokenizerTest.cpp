/*
 * Checks XmlStoreTokenizer against tables of expected results and against QXmlStreamReader as a
 * second opinion. tokenized() and readByQt() both feed a TokenList, which joins neighbouring texts
 * and drops the tokens of a refused file, so the Readings of the two compare directly.
 * TricklingDevice cuts the input into small reads, which must change neither tokens, complaint nor
 * line. Two tests stress the tokenizer alone, with very long tokens and with deep nesting. The
 * last test builds store files, damages copies of them from a fixed seed and compares both readers
 * on the lot.
 */
#include "platform/runloop/EventLoopTurn.h"
#include "platform/store/ManagedObject.h"
#include "platform/store/XmlStoreTokenizer.h"
#include "tests/platform/store/StoreTestModel.h"

#include <QBuffer>
#include <QFile>
#include <QStringDecoder>
#include <QTemporaryDir>
#include <QXmlStreamReader>

#include <gtest/gtest.h>

#include <random>

namespace {

// Hands its bytes out a few at a time, so that every token of a small file
// straddles the tokenizer's reads somewhere.
class TricklingDevice : public QIODevice
{
public:
    TricklingDevice(QByteArray bytes, qint64 bytesPerRead) : m_bytes(std::move(bytes)), m_bytesPerRead(bytesPerRead)
    {
        // Unbuffered keeps QIODevice from putting its own read-ahead buffer between readData and
        // the tokenizer, so the small reads arrive as small reads.
        open(QIODevice::ReadOnly | QIODevice::Unbuffered);
    }
    // A sequential device offers no seeking and no total size, so the tokenizer has to find the
    // end by reading up to it.
    bool isSequential() const override { return true; }

protected:
    qint64 readData(char *data, qint64 maxSize) override
    {
        // The smallest of the room offered, the read size and what is left: ten bytes at three per
        // read go out as 3, 3, 3 and 1, then 0 from there on. The cast gives std::min one type for
        // its list.
        const qint64 count = std::min({maxSize, m_bytesPerRead, qint64(m_bytes.size()) - m_at});
        std::memcpy(data, m_bytes.constData() + m_at, size_t(count));
        m_at += count;
        return count;
    }
    // QIODevice declares this pure virtual, so it has to exist; the device is opened for reading
    // and -1 is the answer for an error.
    qint64 writeData(const char *, qint64) override { return -1; }

private:
    QByteArray m_bytes;
    qint64 m_bytesPerRead;
    // Offset of the next byte to hand out; it grows by each count returned and stops at the size
    // of m_bytes.
    qint64 m_at = 0;
};

// What a reader makes of a file: its verdict and, when it accepts it, its
// elements and texts as "<name a="v">", "text", "</name>", the text between
// two tags in one piece.
struct Reading
{
    bool accepted = false;
    // Left empty for a refused file, however many tokens came before the fault.
    QStringList tokens;
    // Error and line are filled by tokenized() on a refusal; a Reading made by readByQt() leaves
    // them empty and 0.
    QString error;
    qint64 line = 0;
};

// Holds text back until a tag or the end comes, since readers may cut one run into several pieces
// at references, CDATA sections or comments. "t<!--in-->u" thus gives the single token "tu" from
// either reader.
class TokenList
{
public:
    void startElement(const QString &tag) { flushed().tokens << tag; }
    void endElement(const QString &name) { flushed().tokens << QStringLiteral("</%1>").arg(name); }
    void text(const QString &text) { m_text += text; }
    // Tokens of a refused file are dropped because two readers may notice the same fault at
    // different points; their verdicts should still compare equal.
    Reading finished(bool accepted) { return {accepted, accepted ? flushed().tokens : QStringList(), {}, 0}; }

private:
    Reading &flushed()
    {
        // An empty run makes no token, so "<f></f>" gives just its two tags.
        if (!m_text.isEmpty())
            m_reading.tokens << m_text;
        m_text.clear();
        return m_reading;
    }
    Reading m_reading;
    QString m_text;
};

// As the store reads its values: a leading U+FEFF is a character like any other.
QString decoded(QByteArrayView utf8)
{
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::ConvertInitialBom);
    return decoder(utf8);
}

QString attributeText(const QString &name, const QString &value)
{
    // The two-argument arg() replaces both places in one pass, so a "%1" within a name or value
    // stays as it is. Quotes are not escaped: the value x"y shows as a="x"y".
    return QStringLiteral(" %1=\"%2\"").arg(name, value);
}

Reading tokenized(QIODevice *device)
{
    XmlStoreTokenizer tokenizer(device);
    TokenList tokens;
    // Leaves through EndOfDocument or Invalid, the two tokens that return; the other three add to
    // the list and ask for the next.
    for (;;) {
        switch (tokenizer.next()) {
        case XmlStoreTokenizer::Token::StartElement: {
            // Name and attributes are decoded into QStrings of their own here, before next() moves
            // the tokenizer on.
            QString tag = QLatin1Char('<') + decoded(tokenizer.name());
            for (qsizetype i = 0; i < tokenizer.attributeCount(); ++i)
                tag += attributeText(decoded(tokenizer.attributeName(i)), decoded(tokenizer.attributeValue(i)));
            tokens.startElement(tag + QLatin1Char('>'));
            break;
        }
        case XmlStoreTokenizer::Token::EndElement:
            tokens.endElement(decoded(tokenizer.name()));
            break;
        case XmlStoreTokenizer::Token::Text:
            tokens.text(decoded(tokenizer.text()));
            break;
        case XmlStoreTokenizer::Token::EndOfDocument:
            return tokens.finished(true);
        case XmlStoreTokenizer::Token::Invalid:
            Reading refused = tokens.finished(false);
            refused.error = tokenizer.errorString();
            refused.line = tokenizer.lineNumber();
            return refused;
        }
    }
}

Reading tokenized(const QByteArray &xml, qint64 bytesPerRead)
{
    TricklingDevice device(xml, bytesPerRead);
    return tokenized(&device);
}

// The reference: Qt's reader, refusing what a store refuses beyond XML.
Reading readByQt(const QByteArray &xml)
{
    QXmlStreamReader qt(xml);
    TokenList tokens;
    // Counts the open elements, so that white space reported before or after the root stays out of
    // the tokens.
    int depth = 0;
    while (!qt.atEnd()) {
        switch (qt.readNext()) {
        case QXmlStreamReader::StartElement: {
            QString tag = QLatin1Char('<') + qt.name().toString();
            for (const QXmlStreamAttribute &attribute : qt.attributes())
                tag += attributeText(attribute.qualifiedName().toString(), attribute.value().toString());
            tokens.startElement(tag + QLatin1Char('>'));
            ++depth;
            break;
        }
        case QXmlStreamReader::EndElement:
            tokens.endElement(qt.name().toString());
            --depth;
            break;
        case QXmlStreamReader::Characters:
            if (depth > 0)
                tokens.text(qt.text().toString());
            break;
        // Qt can read a document type and expand the entities it declares; a store takes neither,
        // so meeting one ends the reading as refused.
        case QXmlStreamReader::DTD:
        case QXmlStreamReader::EntityReference:
            return tokens.finished(false);
        // Comments, processing instructions and the document's start and end add no token. An
        // Invalid token also lands here: atEnd() is then true, the loop ends and hasError() gives
        // the verdict.
        default:
            break;
        }
    }
    return tokens.finished(!qt.hasError());
}

QString printable(const QByteArray &bytes)
{
    QString shown;
    // Going through uchar keeps a byte such as 0xE9 from being sign-extended: it shows as \xe9,
    // not \xffffffe9. Line ends are escaped too, so a whole file prints on one line.
    for (const char byte : bytes)
        shown += byte >= 0x20 && byte < 0x7F ? QString(QLatin1Char(byte))
                                             : QStringLiteral("\\x%1").arg(uint(uchar(byte)), 2, 16, QLatin1Char('0'));
    return shown;
}

// Read whole, in reads of three bytes and of one: the tokens must not
// depend on where the reads end.
constexpr qint64 readSizes[] = {1 << 20, 3, 1};

} // namespace

TEST(XmlStoreTokenizerTest, AcceptsWhatXmlAllowsAndResolvesItAsXmlSays)
{
    const struct
    {
        const char *name;
        QByteArray xml;
        // What both readers must deliver. Raw line ends become "\n" and raw white space in an
        // attribute becomes spaces, "\r\n" counting once, while characters written as references
        // stay: "w\rv&#9;" gives "w v" and a real tab.
        QStringList tokens;
    } cases[] = {
        {"declaration, comments and instructions where they may be",
         "\xEF\xBB\xBF<?xml version=\"1.0\" encoding=\"utf-8\" standalone='yes'?>\n<!-- c --><?pi x?>\n"
         "<r a='1' b = \"2\"><!--in--><?p?>t<!--in-->u<e/></r >\n<!-- after --><?after?>\n",
         {"<r a=\"1\" b=\"2\">", "tu", "<e>", "</e>", "</r>"}},
        {"references", "<r a=\"&lt;&gt;&amp;&apos;&quot;&#65;&#x42;&#x1f600;\">&lt;&#9;&#xD;&#1114111;</r>",
         {"<r a=\"<>&'\"AB\U0001F600\">", "<\t\r\U0010FFFF", "</r>"}},
        {"line ends", "<r>a\r\nb\rc\n<![CDATA[d\r\ne\r]]>\r</r>", {"<r>", "a\nb\nc\nd\ne\n\n", "</r>"}},
        {"white space in an attribute value", "<r a=\"x\ty\nz\r\nw\rv&#9;&#10;&#13;\"/>",
         {"<r a=\"x y z w v\t\n\r\">", "</r>"}},
        {"markup inside CDATA", "<r><![CDATA[<a>&amp;]]]]></r>", {"<r>", "<a>&amp;]]", "</r>"}},
        {"every plane, in names too", "<\xC3\xA9t\xC3\xA9 \xC3\xBC=\"\xE2\x82\xAC\">\xC2\x80\xDF\xBF\xE0\xA0\x80\xEF\xBF\xBD"
                                      "\xF0\x90\x80\x80\xF4\x8F\xBF\xBF</\xC3\xA9t\xC3\xA9>",
         {QStringLiteral("<\u00E9t\u00E9 \u00FC=\"\u20AC\">"), QStringLiteral("\u0080\u07FF\u0800\uFFFD\U00010000\U0010FFFF"),
          QStringLiteral("</\u00E9t\u00E9>")}},
        {"\">\" and \"]]\" alone", "<r a=\"a>b\">]] > ]</r>", {"<r a=\"a>b\">", "]] > ]", "</r>"}},
        {"tags spelled every way a start tag may be",
         "<r a='x\"y' b=\"x'y\"\t\nc = \"\" ><e-1.x_ a=\"/>\"/><e b=\"1\" /><f\n></f ><f></f></r>",
         {"<r a=\"x\"y\" b=\"x'y\" c=\"\">", "<e-1.x_ a=\"/>\">", "</e-1.x_>", "<e b=\"1\">", "</e>", "<f>", "</f>", "<f>",
          "</f>", "</r>"}},
    };
    for (const auto &[name, xml, tokens] : cases) {
        for (const qint64 readSize : readSizes) {
            SCOPED_TRACE(testing::Message() << name << ", reads of " << readSize);
            const Reading reading = tokenized(xml, readSize);
            EXPECT_TRUE(reading.accepted) << qPrintable(reading.error);
            EXPECT_EQ(reading.tokens, tokens);
        }
        // The list alone is enough to compare: each case expects some tokens, and a refusal by Qt
        // would give none.
        EXPECT_EQ(readByQt(xml).tokens, tokens) << name << ": read as Qt reads it";
    }
}

TEST(XmlStoreTokenizerTest, RefusesWhatIsNoXmlOrNoStoreWithTheLineOfTheFault)
{
    // Qt reads other encodings; a store is written in UTF-8 only.
    enum class Qt { RefusesToo, ReadsOtherEncodings };
    const struct
    {
        const char *name;
        QByteArray xml;
        // A part of the tokenizer's errorString(), enough to show that the file was refused for
        // the intended reason and not for another.
        const char *complaint;
        qint64 line;
        // Whether readByQt() refuses the file as well; the ISO-8859-1 case is the one that
        // differs.
        Qt qt = Qt::RefusesToo;
    } cases[] = {
        {"empty", "", "premature end", 1},
        {"a comment alone", "<!-- -->\n", "premature end", 2},
        {"cut in a tag", "<r>\n<e a=\"1", "premature end", 2},
        {"cut in a comment", "<r><!-- ", "unclosed comment", 1},
        {"unclosed element", "<r><e></e>", "premature end", 1},
        {"mismatched end", "<r>\n\n<e>\n</r>", "does not match", 4},
        {"end tag longer than the open element's name", "<r><e></ee></r>", "does not match", 1},
        {"end tag shorter than the open element's name", "<r><ee></e></r>", "does not match", 1},
        {"space inside an empty element's end", "<r a=\"1\"/ >", "white space", 1},
        {"end tag before any start", "</r>", "unexpected end tag", 1},
        {"text before the root", "x<r/>", "text before", 1},
        {"text after the root", "<r/>\n x", "text after", 2},
        {"second root", "<r/><r/>", "second root", 1},
        {"document type", "<!DOCTYPE r [<!ENTITY e \"x\">]><r>&e;</r>", "document type", 1},
        {"entity reference", "<r>&nbsp;</r>", "entity references", 1},
        {"bare ampersand", "<r>a & b;</r>", "starts no reference", 1},
        {"ampersand without semicolon", "<r a=\"&amp\"/>", "starts no reference", 1},
        {"\"<\" in an attribute value", "<r a=\"<\"/>", "\"<\"", 1},
        {"repeated attribute", "<r a=\"1\" b=\"\" a=\"2\"/>", "repeated attribute \"a\"", 1},
        {"repeated among many attributes", "<r k=\"\" j=\"\" i=\"\" h=\"\" g=\"\" f=\"\" e=\"\" d=\"\" c=\"\" h=\"\"/>",
         "repeated attribute \"h\"", 1},
        {"attributes run together", "<r a=\"1\"b=\"2\"/>", "white space", 1},
        {"unquoted value", "<r a=1/>", "quoted", 1},
        {"attribute without value", "<r a/>", "\"=\"", 1},
        {"\"]]>\" in text", "<r>a]]>b</r>", "\"]]>\"", 1},
        {"reference to NUL", "<r>&#0;</r>", "bad character reference", 1},
        {"reference to U+FFFE", "<r>&#xFFFE;</r>", "U+fffe", 1},
        {"reference to a surrogate", "<r a=\"&#xD800;\"/>", "U+d800", 1},
        {"reference past Unicode", "<r>&#x110000;</r>", "bad character reference", 1},
        {"reference without digits", "<r>&#x;</r>", "bad character reference", 1},
        {"decimal reference with a letter", "<r>&#12a;</r>", "bad character reference", 1},
        {"control character", "<r>\n\x01</r>", "U+0001", 2},
        {"control character in a comment", "<r><!--\x1F--></r>", "U+001f", 1},
        {"U+FFFF as UTF-8", "<r>\xEF\xBF\xBF</r>", "U+ffff", 1},
        {"overlong UTF-8", "<r>\xC0\xAF</r>", "malformed UTF-8", 1},
        {"lone continuation byte", "<r a=\"\x80\"/>", "malformed UTF-8", 1},
        {"UTF-8 surrogate", "<r>\xED\xA0\x80</r>", "malformed UTF-8", 1},
        {"UTF-8 cut short", "<r>\xE2\x82</r>", "malformed UTF-8", 1},
        {"UTF-8 past Unicode", "<r>\xF4\x90\x80\x80</r>", "malformed UTF-8", 1},
        {"malformed UTF-8 in a name", "<r\xFF/>", "malformed UTF-8", 1},
        {"another encoding", "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><r/>", "only UTF-8", 1, Qt::ReadsOtherEncodings},
        {"two byte order marks", "\xEF\xBB\xBF\xEF\xBB\xBF<r/>", "text before", 1},
        {"declaration not first", "\n<?xml version=\"1.0\"?><r/>", "must open", 2},
        {"declaration after a comment", "<!-- --><?xml version=\"1.0\"?><r/>", "must open", 1},
        {"declaration without version", "<?xml encoding=\"UTF-8\"?><r/>", "XML declaration", 1},
        {"CDATA outside the root", "<![CDATA[x]]><r/>", "CDATA", 1},
        {"namespace prefix", "<x:r/>", "colon", 1},
        {"\"--\" in a comment", "<r><!-- a -- b --></r>", "\"--\"", 1},
        {"unknown markup", "<r><!ELEMENT r ANY></r>", "malformed markup", 1},
        {"lines ended every way", "<r>\r\n\r\r\n<e>\n</r>", "does not match", 5},
    };
    for (const auto &[name, xml, complaint, line, qt] : cases) {
        for (const qint64 readSize : readSizes) {
            SCOPED_TRACE(testing::Message() << name << ", reads of " << readSize);
            const Reading reading = tokenized(xml, readSize);
            EXPECT_FALSE(reading.accepted);
            EXPECT_TRUE(reading.error.contains(QLatin1StringView(complaint))) << qPrintable(reading.error);
            EXPECT_EQ(reading.line, line);
        }
        EXPECT_EQ(readByQt(xml).accepted, qt != Qt::RefusesToo) << name;
    }
}

// Values of a store can be far longer than a read: a list of 100,000
// objects is about 800 KB. Every kind of token is made longer than the
// tokenizer's reads, with multibyte characters, references and line ends
// at every offset of a read.
TEST(XmlStoreTokenizerTest, TokensLongerThanAReadComeWhole)
{
    // 23 bytes long. As 23 is prime, reads of a fixed size that is no multiple of it end at a
    // different place in the unit each time, until every offset has had its turn, the middles of
    // characters and of "&amp;" included.
    const QByteArray unit = "p12345 \xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80&amp;\r\n";
    const QString decodedUnit = QStringLiteral("p12345 \u00E9\u20AC\U0001F600&\n");
    constexpr int units = 20000;
    const QByteArray longRun = unit.repeated(units);
    // Five runs of 460,000 bytes each, in an attribute, a comment, text, a CDATA section and an
    // instruction; none holds a sequence that would end its token early.
    const QByteArray xml = "<r a=\"" + longRun + "\"><!--" + longRun + "-->" + longRun + "<![CDATA[" + longRun
                         + "]]><?p " + longRun + "?></r>";
    QBuffer device;
    device.setData(xml);
    device.open(QIODevice::ReadOnly);
    const Reading reading = tokenized(&device);
    ASSERT_TRUE(reading.accepted) << qPrintable(reading.error);
    // Asserted, since the tokens are indexed next. Text and CDATA join into one token, and comment
    // and instruction leave none: start tag, text, end tag.
    ASSERT_EQ(reading.tokens.size(), 3);
    // Within an attribute each "\r\n" comes out as one space. The copy is there because replace()
    // changes the string it is called on.
    EXPECT_EQ(reading.tokens[0], QStringLiteral("<r a=\"") + QString(decodedUnit).replace(u'\n', u' ').repeated(units) + QStringLiteral("\">"));
    // The second half is the CDATA section, where "&amp;" stays as written and just the line ends
    // change; hence the raw run and not decodedUnit.
    EXPECT_EQ(reading.tokens[1], decodedUnit.repeated(units) + QString::fromUtf8(longRun).replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
}

TEST(XmlStoreTokenizerTest, DeepNestingIsReadWithoutRecursion)
{
    // Deep enough that a reader calling itself once per level would be likely to run out of stack.
    constexpr int depth = 200000;
    QBuffer device;
    device.setData(QByteArray("<a>").repeated(depth) + QByteArray("</a>").repeated(depth));
    device.open(QIODevice::ReadOnly);
    // Driven directly and not through tokenized(), which would keep a string for each of the
    // 400,000 tags.
    XmlStoreTokenizer tokenizer(&device);
    int elements = 0;
    XmlStoreTokenizer::Token token;
    // Any other token stops the loop, a stray Text or Invalid too, and the check for EndOfDocument
    // below then fails.
    while ((token = tokenizer.next()) == XmlStoreTokenizer::Token::StartElement
           || token == XmlStoreTokenizer::Token::EndElement)
        elements += token == XmlStoreTokenizer::Token::StartElement ? 1 : 0;
    EXPECT_EQ(token, XmlStoreTokenizer::Token::EndOfDocument) << qPrintable(tokenizer.errorString());
    EXPECT_EQ(elements, depth);
}

namespace {

// A document saved by the program with texts that are awkward to carry.
QByteArray awkwardStoreFile()
{
    // Declared before the file that is read from it, so it is destroyed, and the directory
    // removed, after that file is closed.
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("calendar.xml"));
    {
        ManagedObjectContext context(storeTestModel());
        const QString titles[] = {
            QStringLiteral("every plane: \u00E9 \u07FF \u0800 \uD7FF \uE000 \uFFFD \U00010000 \U0010FFFF"),
            QStringLiteral("controls the writer cannot carry: \x01\x1F and \x7F"),
            QStringLiteral("line ends: \r\n, \r, \n, tab\t"),
            QStringLiteral("quotes \" ' and markup <a> & &amp; ]]> <![CDATA[x]]> <!-- c -->"),
            QStringLiteral("  spaces around  "),
        };
        ManagedObject *owner = context.insertNewObject(QStringLiteral("Owner"));
        owner->setValueForKey(titles[2], QStringLiteral("name"));
        // The length is given because the bytes begin with NUL, at which a plain C string would
        // end: NUL, 0xFF, a space and "bytes" make 8.
        owner->setValueForKey(QByteArray("\x00\xFF bytes", 8), QStringLiteral("blob"));
        for (const QString &title : titles) {
            ManagedObject *item = context.insertNewObject(QStringLiteral("Item"));
            item->setValueForKey(title, QStringLiteral("title"));
            owner->addObjectForKey(item, QStringLiteral("items"));
        }
        EventLoopTurn::finish();
        QString error;
        // An ASSERT cannot be used in a function that returns a value, so a failed save is
        // recorded and the function goes on.
        if (!context.save(path, &error))
            ADD_FAILURE() << qPrintable(error);
    }
    QFile file(path);
    file.open(QIODevice::ReadOnly);
    return file.readAll();
}

// A small store file damaged at random: bytes changed, cut, removed, or
// markup and references put in.
QByteArray mutated(const QByteArray &good, std::mt19937 &random)
{
    static const QByteArray insertions[] = {
        "<", ">", "&", "\"", "'", "]]>", "\r", "&lt;", "&#1;", "&#x10000;", "&#xFFFE;", "</o>", "<a/>",
        "<![CDATA[x]]>", "<![CDATA[", "<!--c-->", "<!--", "-->", "<?p x?>", "<?xml version=\"1.0\"?>", " a=\"1\"",
    };
    // A number from 0 to bound - 1, with bound raised to 1 so that the modulus is never 0. Plain
    // remainders are used because the standard fixes the output of mt19937 but not that of its
    // distributions, so a seed gives the same choices with every library.
    auto below = [&](qsizetype bound) { return qsizetype(random() % quint64(std::max<qsizetype>(bound, 1))); };
    QByteArray damaged = good;
    const qsizetype at = below(good.size());
    switch (random() % 4) {
    case 0:
        // The new byte can equal the old one, which leaves the file whole.
        damaged[at] = char(random() % 256);
        break;
    case 1:
        damaged.truncate(at);
        break;
    case 2:
        // Takes out 1 to 8 bytes, or fewer when the end of the file comes first.
        damaged.remove(at, 1 + below(8));
        break;
    default:
        damaged.insert(at, insertions[below(std::size(insertions))]);
        break;
    }
    return damaged;
}

// Qt lets some control characters through in names and processing
// instructions; XML allows them nowhere.
bool holdsControlCharacter(const QByteArray &xml)
{
    // Compared as uchar, since bytes of multibyte characters are negative where char is signed and
    // would pass for control characters. 0x7F is not counted, as XML allows it.
    return std::any_of(xml.begin(), xml.end(), [](char byte) {
        return uchar(byte) < 0x20 && byte != '\t' && byte != '\n' && byte != '\r';
    });
}

} // namespace

// Qt's reader is the reference: every file gets the same verdict from both
// and, when accepted, the same elements, attributes and texts.
TEST(XmlStoreTokenizerTest, ReadsFilesAsQtDoes)
{
    const QByteArray awkward = awkwardStoreFile();
    std::vector<QByteArray> files = {firstFormatStoreFile(), QByteArray(firstFormatStoreFile()).replace("\n", "\r\n"),
                                     awkward};
    // A fixed seed, so a failure comes back with the same files on the next run.
    std::mt19937 random(20261214);
    // Odd turns damage the first-format file and even ones the awkward file, 200 copies each,
    // drawn from one running generator.
    for (int i = 0; i < 400; ++i)
        files.push_back(mutated(i % 2 ? firstFormatStoreFile() : awkward, random));
    int accepted = 0;
    for (const QByteArray &file : files) {
        // A default Reading is a refusal without tokens, which is what the tokenizer must give for
        // such a file whatever Qt says.
        const Reading expected = holdsControlCharacter(file) ? Reading() : readByQt(file);
        accepted += expected.accepted ? 1 : 0;
        for (const qint64 readSize : {qint64(1) << 20, qint64(7)}) {
            const Reading reading = tokenized(file, readSize);
            EXPECT_EQ(reading.accepted, expected.accepted)
                << qPrintable(reading.error) << " in " << qPrintable(printable(file));
            // Joined into one std::string, which gtest prints readably when the two differ.
            EXPECT_EQ(reading.tokens.join(u'|').toStdString(), expected.tokens.join(u'|').toStdString())
                << qPrintable(printable(file));
        }
    }
    // Two refusals compare equal with empty lists, so without this the test could pass while
    // comparing hardly any tokens.
    EXPECT_GT(accepted, 40) << "the damage leaves enough files whole to compare their tokens";
}
