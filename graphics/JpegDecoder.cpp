#include "graphics/JpegDecoder.h"

#include "platform/files/ExifBlock.h"

#include <QByteArrayView>
#include <QIODevice>
#include <QTransform>

#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <memory>

// libjpeg's headers define macros of common words; this file is compiled
// alone (see graphics/CMakeLists.txt) so that they reach no other.
#include <jpeglib.h>
#include <jerror.h>

namespace {

constexpr qint64 DecoderReadChunk = 64 * 1024;
// What libjpeg may take for its own buffers: a progressive frame keeps all
// its coefficients while its scans come in (some 300 MB for 100 megapixels);
// a file asking for more is refused rather than let take the memory.
constexpr long DecoderMemory = 1L << 30;
constexpr unsigned EighthsWhole = 8;
constexpr int CancelCheckRows = 64;

struct DecoderErrors
{
    jpeg_error_mgr manager;
    std::jmp_buf jump;
    char error[JMSG_LENGTH_MAX];
    char firstWarning[JMSG_LENGTH_MAX];
};

struct DecoderSource
{
    jpeg_source_mgr manager;
    QIODevice *device;
    JOCTET buffer[DecoderReadChunk];
};

// One file's decompression, set up for reading from a device and saying
// nothing on the error output: what libjpeg says is kept for the caller.
class Decompression
{
public:
    explicit Decompression(QIODevice &device)
    {
        std::memset(&m_info, 0, sizeof m_info);
        std::memset(&m_errors, 0, sizeof m_errors);
        std::memset(&m_source, 0, sizeof m_source);
        m_info.err = jpeg_std_error(&m_errors.manager);
        m_errors.manager.error_exit = &Decompression::failed;
        m_errors.manager.emit_message = &Decompression::told;
        m_errors.manager.output_message = [](j_common_ptr) {};
        jpeg_create_decompress(&m_info);
        m_info.mem->max_memory_to_use = DecoderMemory;
        m_source.device = &device;
        m_source.manager.init_source = [](j_decompress_ptr) {};
        m_source.manager.fill_input_buffer = &Decompression::fill;
        m_source.manager.skip_input_data = &Decompression::skip;
        m_source.manager.resync_to_restart = jpeg_resync_to_restart;
        m_source.manager.term_source = [](j_decompress_ptr) {};
        m_info.src = &m_source.manager;
        jpeg_save_markers(&m_info, JPEG_APP0 + 1, 0xffff);
    }
    ~Decompression() { jpeg_destroy_decompress(&m_info); }
    Decompression(const Decompression &) = delete;
    Decompression &operator=(const Decompression &) = delete;

    jpeg_decompress_struct &info() { return m_info; }
    QString error() const { return QString::fromLatin1(m_errors.error); }
    QString damage() const
    {
        return m_errors.manager.num_warnings > 0 ? QString::fromLatin1(m_errors.firstWarning) : QString();
    }

    // Each step answers false when libjpeg gave up (error() says why). Only
    // plain values live in their frames, which the jump back leaves.
    bool readHeader()
    {
        if (setjmp(m_errors.jump))
            return false;
        jpeg_read_header(&m_info, TRUE);
        return true;
    }

    bool prepare(unsigned eighths, J_COLOR_SPACE space)
    {
        if (setjmp(m_errors.jump))
            return false;
        m_info.scale_num = eighths;
        m_info.scale_denom = EighthsWhole;
        m_info.out_color_space = space;
        m_info.dct_method = JDCT_ISLOW;
        m_info.do_fancy_upsampling = TRUE;
        jpeg_calc_output_dimensions(&m_info);
        return true;
    }

    // Into `bits`, a row of `bytesPerLine` after another; `stopped` is set
    // when `cancelled` was.
    bool readRows(uchar *bits, qsizetype bytesPerLine, const std::atomic_bool *cancelled, bool *stopped)
    {
        if (setjmp(m_errors.jump))
            return false;
        jpeg_start_decompress(&m_info);
        while (m_info.output_scanline < m_info.output_height) {
            if (cancelled && m_info.output_scanline % CancelCheckRows == 0 && cancelled->load(std::memory_order_relaxed)) {
                *stopped = true;
                return true;
            }
            JSAMPROW row = bits + qsizetype(m_info.output_scanline) * bytesPerLine;
            jpeg_read_scanlines(&m_info, &row, 1);
        }
        jpeg_finish_decompress(&m_info);
        return true;
    }

private:
    static void failed(j_common_ptr info)
    {
        auto *errors = reinterpret_cast<DecoderErrors *>(info->err);
        (*info->err->format_message)(info, errors->error);
        std::longjmp(errors->jump, 1);
    }

    // Warnings tell of data libjpeg read past; traces (levels above) are none.
    static void told(j_common_ptr info, int level)
    {
        if (level >= 0)
            return;
        auto *errors = reinterpret_cast<DecoderErrors *>(info->err);
        if (info->err->num_warnings++ == 0)
            (*info->err->format_message)(info, errors->firstWarning);
    }

    static boolean fill(j_decompress_ptr info)
    {
        auto *source = reinterpret_cast<DecoderSource *>(info->src);
        const qint64 read = source->device->read(reinterpret_cast<char *>(source->buffer), DecoderReadChunk);
        if (read <= 0) {
            // libjpeg's own answer to a file cut short: a warning, and an
            // end of image to end on.
            WARNMS(info, JWRN_JPEG_EOF);
            source->buffer[0] = JOCTET(0xff);
            source->buffer[1] = JOCTET(JPEG_EOI);
            source->manager.next_input_byte = source->buffer;
            source->manager.bytes_in_buffer = 2;
            return TRUE;
        }
        source->manager.next_input_byte = source->buffer;
        source->manager.bytes_in_buffer = size_t(read);
        return TRUE;
    }

    static void skip(j_decompress_ptr info, long count)
    {
        auto *source = reinterpret_cast<DecoderSource *>(info->src);
        while (count > long(source->manager.bytes_in_buffer)) {
            count -= long(source->manager.bytes_in_buffer);
            fill(info);
        }
        if (count > 0) {
            source->manager.next_input_byte += count;
            source->manager.bytes_in_buffer -= size_t(count);
        }
    }

    jpeg_decompress_struct m_info;
    DecoderErrors m_errors;
    DecoderSource m_source;
};

QImageIOHandler::Transformations orientationOf(const jpeg_decompress_struct &info)
{
    for (jpeg_saved_marker_ptr marker = info.marker_list; marker; marker = marker->next) {
        if (marker->marker != JPEG_APP0 + 1)
            continue;
        const QByteArrayView block(reinterpret_cast<const char *>(marker->data), qsizetype(marker->data_length));
        if (block.startsWith(QByteArrayView("Exif\0\0", 6)))
            return orientationInExif(block);
    }
    return QImageIOHandler::TransformationNone;
}

// As Qt's reader turns a picture: a quarter turn back alone, else mirrored,
// flipped, then a quarter turn on.
QImage turned(QImage image, QImageIOHandler::Transformations orientation)
{
    if (orientation == QImageIOHandler::TransformationNone)
        return image;
    if (orientation == QImageIOHandler::TransformationRotate270)
        return image.transformed(QTransform().rotate(270));
    image = std::move(image).mirrored(orientation & QImageIOHandler::TransformationMirror,
                                      orientation & QImageIOHandler::TransformationFlip);
    if (orientation & QImageIOHandler::TransformationRotate90)
        image = image.transformed(QTransform().rotate(90));
    return image;
}

qint64 scaledLength(qint64 length, unsigned eighths)
{
    return (length * eighths + EighthsWhole - 1) / EighthsWhole;
}

// The fewest eighths of the frame that give `wanted` (in the frame's own
// turn), and within `mostPixels`; 0 when not even an eighth fits.
unsigned eighthsFor(const QSize &frame, const QSize &wanted, qint64 mostPixels)
{
    unsigned eighths = EighthsWhole;
    if (!wanted.isEmpty()) {
        eighths = 1;
        while (eighths < EighthsWhole
               && (scaledLength(frame.width(), eighths) < wanted.width()
                   || scaledLength(frame.height(), eighths) < wanted.height()))
            ++eighths;
    }
    while (eighths > 0 && scaledLength(frame.width(), eighths) * scaledLength(frame.height(), eighths) > mostPixels)
        --eighths;
    return eighths;
}

// Inverted CMYK, as Adobe's programs write it, to RGB, in place.
void convertCmykRows(QImage &image)
{
    for (int y = 0; y < image.height(); ++y) {
        auto *pixel = reinterpret_cast<uchar *>(image.scanLine(y));
        auto *out = reinterpret_cast<QRgb *>(pixel);
        for (int x = 0; x < image.width(); ++x, pixel += 4) {
            const int black = pixel[3];
            out[x] = qRgb(black * pixel[0] / 255, black * pixel[1] / 255, black * pixel[2] / 255);
        }
    }
}

} // namespace

QSize JpegDecoder::Header::shownSize() const
{
    return orientation & QImageIOHandler::TransformationRotate90 ? frameSize.transposed() : frameSize;
}

std::variant<JpegDecoder::Header, QString> JpegDecoder::readHeader(QIODevice &device)
{
    const auto decompression = std::make_unique<Decompression>(device);
    jpeg_decompress_struct &info = decompression->info();
    if (!decompression->readHeader())
        return decompression->error();
    return Header{QSize(int(info.image_width), int(info.image_height)), info.num_components, orientationOf(info)};
}

std::variant<JpegDecoder::Decoded, QString> JpegDecoder::decode(QIODevice &device, const QSize &wanted,
                                                                qint64 mostPixels, const std::atomic_bool *cancelled)
{
    const auto decompression = std::make_unique<Decompression>(device);
    jpeg_decompress_struct &info = decompression->info();
    if (!decompression->readHeader())
        return decompression->error();
    const Header header{QSize(int(info.image_width), int(info.image_height)), info.num_components, orientationOf(info)};
    const bool quarterTurned = header.orientation & QImageIOHandler::TransformationRotate90;
    const unsigned eighths = eighthsFor(header.frameSize, quarterTurned ? wanted.transposed() : wanted, mostPixels);
    if (eighths == 0)
        return QStringLiteral("The picture of %1 x %2 pixels is too large to draw.")
            .arg(header.frameSize.width())
            .arg(header.frameSize.height());
    const bool grey = info.jpeg_color_space == JCS_GRAYSCALE;
    const bool cmyk = info.jpeg_color_space == JCS_CMYK || info.jpeg_color_space == JCS_YCCK;
    const J_COLOR_SPACE space = grey ? JCS_GRAYSCALE
        : cmyk                       ? JCS_CMYK
                                     : (Q_BYTE_ORDER == Q_LITTLE_ENDIAN ? JCS_EXT_BGRA : JCS_EXT_ARGB);
    if (!decompression->prepare(eighths, space))
        return decompression->error();
    QImage image(int(info.output_width), int(info.output_height), grey ? QImage::Format_Grayscale8 : QImage::Format_RGB32);
    if (image.isNull())
        return QStringLiteral("There is no memory for a picture of %1 x %2 pixels.")
            .arg(info.output_width)
            .arg(info.output_height);
    bool stopped = false;
    if (!decompression->readRows(image.bits(), image.bytesPerLine(), cancelled, &stopped))
        return decompression->error();
    if (stopped)
        return QStringLiteral("cancelled");
    if (cmyk)
        convertCmykRows(image);
    return Decoded{turned(std::move(image), header.orientation), decompression->damage()};
}
