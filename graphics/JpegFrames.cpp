#include "graphics/JpegFrames.h"

#include "graphics/JpegDecoder.h"

#include <QBuffer>

namespace {

// JPEG markers: start and end of image, the frames a PDF reader decodes
// (baseline, extended sequential and progressive, Huffman coded), start of
// scan and the restart markers that may stand among a scan's coded bytes.
constexpr uchar MarkerStart = 0xff;
constexpr uchar StuffedZero = 0x00;
constexpr uchar StartOfImage = 0xd8;
constexpr uchar EndOfImage = 0xd9;
constexpr uchar StartOfScan = 0xda;
constexpr uchar BaselineFrame = 0xc0;
constexpr uchar ExtendedFrame = 0xc1;
constexpr uchar ProgressiveFrame = 0xc2;
constexpr uchar FirstOtherFrame = 0xc3;
constexpr uchar LastOtherFrame = 0xcf;
constexpr uchar FirstRestart = 0xd0;
constexpr uchar LastRestart = 0xd7;
constexpr int RestartCycle = 8;
// Not frames, though numbered among them: Huffman and arithmetic tables.
constexpr uchar HuffmanTables = 0xc4;
constexpr uchar ArithmeticConditioning = 0xcc;
// The markers below it are reserved, or stand alone where no segment may.
constexpr uchar FirstSegment = 0xc0;

int bigEndian16(const QByteArray &bytes, qsizetype at)
{
    return (uchar(bytes.at(at)) << 8) | uchar(bytes.at(at + 1));
}

// Goes through a JPEG file marker by marker, and through each scan's coded
// bytes, to its end of image: the file is whole when every marker stands
// where one may and the end is reached.
class JpegWalk
{
public:
    explicit JpegWalk(const QByteArray &bytes)
        : m_bytes(bytes)
    {
    }

    std::optional<JpegFrames::WholeFile> wholeFile()
    {
        if (m_bytes.size() < 4 || byte(0) != MarkerStart || byte(1) != StartOfImage)
            return std::nullopt;
        m_at = 2;
        bool scanned = false;
        while (const std::optional<uchar> marker = nextMarker()) {
            if (*marker == EndOfImage) {
                if (!m_frame || !scanned)
                    return std::nullopt;
                // Whatever follows (another picture, a maker's notes) is no part of this one.
                return JpegFrames::WholeFile{m_frame->size, m_frame->components, m_at};
            }
            if (*marker < FirstSegment || (*marker >= FirstRestart && *marker <= LastRestart)
                || *marker == StartOfImage)
                return std::nullopt;
            const std::optional<QByteArrayView> segment = nextSegment();
            if (!segment)
                return std::nullopt;
            if (*marker == StartOfScan) {
                if (!m_frame || !isScanHeader(*segment) || !skipCodedBytes())
                    return std::nullopt;
                scanned = true;
            } else if (*marker == BaselineFrame || *marker == ExtendedFrame || *marker == ProgressiveFrame) {
                if (m_frame || !(m_frame = frameIn(*segment)))
                    return std::nullopt;
            } else if (*marker >= FirstOtherFrame && *marker <= LastOtherFrame && *marker != HuffmanTables
                       && *marker != ArithmeticConditioning) {
                return std::nullopt; // lossless, hierarchical or arithmetic coded
            }
        }
        return std::nullopt;
    }

private:
    struct Frame
    {
        QSize size;
        int components = 0;
    };

    uchar byte(qsizetype at) const { return uchar(m_bytes.at(at)); }

    // The marker at the walk's place, fill bytes before it skipped; nothing
    // where the file ends or holds other bytes.
    std::optional<uchar> nextMarker()
    {
        if (m_at >= m_bytes.size() || byte(m_at) != MarkerStart)
            return std::nullopt;
        while (m_at + 1 < m_bytes.size() && byte(m_at + 1) == MarkerStart)
            ++m_at;
        if (m_at + 1 >= m_bytes.size())
            return std::nullopt;
        m_at += 2;
        return byte(m_at - 1);
    }

    // The segment after a marker, without its length, which counts itself.
    std::optional<QByteArrayView> nextSegment()
    {
        if (m_at + 2 > m_bytes.size())
            return std::nullopt;
        const int length = bigEndian16(m_bytes, m_at);
        if (length < 2 || m_at + length > m_bytes.size())
            return std::nullopt;
        const QByteArrayView segment = QByteArrayView(m_bytes).sliced(m_at + 2, length - 2);
        m_at += length;
        return segment;
    }

    // Precision, height, width, components and three bytes for each.
    static std::optional<Frame> frameIn(QByteArrayView segment)
    {
        if (segment.size() < 6)
            return std::nullopt;
        const auto at = [segment](qsizetype index) { return uchar(segment.at(index)); };
        const Frame frame{QSize((at(3) << 8) | at(4), (at(1) << 8) | at(2)), at(5)};
        if (at(0) != 8 || frame.size.isEmpty() || (frame.components != 1 && frame.components != 3)
            || segment.size() != 6 + 3 * frame.components)
            return std::nullopt;
        return frame;
    }

    // Components, two bytes for each, and three of the coding's.
    bool isScanHeader(QByteArrayView segment) const
    {
        const int components = segment.isEmpty() ? 0 : uchar(segment.front());
        return components >= 1 && components <= m_frame->components && segment.size() == 1 + 2 * components + 3;
    }

    // Up to the marker that ends a scan's coded bytes: among them a marker
    // byte only stands before a zero or a restart marker, the restarts
    // counting 0 to 7 over and over. A scan has coded bytes.
    bool skipCodedBytes()
    {
        const qsizetype start = m_at;
        int restart = 0;
        while (true) {
            m_at = m_bytes.indexOf(char(MarkerStart), m_at);
            if (m_at < 0 || m_at + 1 >= m_bytes.size())
                return false;
            const uchar next = byte(m_at + 1);
            if (next == StuffedZero) {
                m_at += 2;
            } else if (next >= FirstRestart && next <= LastRestart) {
                if (next != FirstRestart + restart)
                    return false;
                restart = (restart + 1) % RestartCycle;
                m_at += 2;
            } else if (next == MarkerStart) {
                ++m_at; // a fill byte before a marker
            } else {
                return m_at > start;
            }
        }
    }

    const QByteArray &m_bytes;
    qsizetype m_at = 0;
    std::optional<Frame> m_frame;
};
} // namespace

std::optional<JpegFrames::WholeFile> JpegFrames::wholeFileOf(const QByteArray &bytes)
{
    std::optional<WholeFile> whole = JpegWalk(bytes).wholeFile();
    if (!whole)
        return std::nullopt;
    // Where the markers stand right, the coded data may still not decode
    // whole: only decoding tells (a false end marker in a scan's middle).
    QBuffer file;
    file.setData(QByteArray::fromRawData(bytes.constData(), whole->length));
    file.open(QIODevice::ReadOnly);
    const std::variant<JpegDecoder::Decoded, QString> decoded = JpegDecoder::decode(file, QSize(1, 1));
    const auto *pixels = std::get_if<JpegDecoder::Decoded>(&decoded);
    if (!pixels || !pixels->damage.isEmpty())
        return std::nullopt;
    return whole;
}

QTransform JpegFrames::frameToPicture(const QSize &frame, QImageIOHandler::Transformations orientation)
{
    // As QImageReader turns a picture: a quarter turn back alone, else
    // mirrored, flipped, then a quarter turn on.
    const qreal width = frame.width();
    const qreal height = frame.height();
    if (orientation == QImageIOHandler::TransformationRotate270)
        return QTransform(0, -1, 1, 0, 0, width);
    QTransform turned;
    if (orientation & QImageIOHandler::TransformationMirror)
        turned *= QTransform(-1, 0, 0, 1, width, 0);
    if (orientation & QImageIOHandler::TransformationFlip)
        turned *= QTransform(1, 0, 0, -1, 0, height);
    if (orientation & QImageIOHandler::TransformationRotate90)
        turned *= QTransform(0, 1, -1, 0, height, 0);
    return turned;
}
