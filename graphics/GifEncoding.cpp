#include "graphics/GifEncoding.h"

#include <gif_lib.h>

#include <memory>
#include <vector>

namespace {

// One entry of the colour table is kept for transparency.
constexpr int OpaqueColorCount = 255;
constexpr int TransparentIndex = 255;
constexpr int TableSize = 256;
constexpr int OpaqueAlphaThreshold = 128;

int appendToBuffer(GifFileType *file, const GifByteType *bytes, int length)
{
    static_cast<QByteArray *>(file->UserData)->append(reinterpret_cast<const char *>(bytes), length);
    return length;
}

struct GifFileCloser
{
    void operator()(GifFileType *file) const { EGifCloseFile(file, nullptr); }
};

std::optional<QByteArray> failed(QString *error, const QString &reason)
{
    if (error)
        *error = reason;
    return std::nullopt;
}

QString giflibReason(int code)
{
    const char *text = GifErrorString(code);
    return text ? QString::fromLatin1(text) : QStringLiteral("giflib error %1").arg(code);
}

} // namespace

std::optional<QByteArray> gifData(const QImage &image, QString *error)
{
    if (image.isNull() || image.width() <= 0 || image.height() <= 0)
        return failed(error, QStringLiteral("the picture has no pixels"));
    const QImage pixels = image.convertToFormat(QImage::Format_ARGB32);
    const int width = pixels.width();
    const int height = pixels.height();
    const size_t count = size_t(width) * size_t(height);

    std::vector<GifByteType> red(count), green(count), blue(count), indexes(count);
    for (int y = 0; y < height; ++y) {
        const auto *line = reinterpret_cast<const QRgb *>(pixels.constScanLine(y));
        for (int x = 0; x < width; ++x) {
            const size_t at = size_t(y) * size_t(width) + size_t(x);
            red[at] = GifByteType(qRed(line[x]));
            green[at] = GifByteType(qGreen(line[x]));
            blue[at] = GifByteType(qBlue(line[x]));
        }
    }
    int colorCount = OpaqueColorCount;
    GifColorType palette[TableSize] = {};
    if (GifQuantizeBuffer(unsigned(width), unsigned(height), &colorCount, red.data(), green.data(), blue.data(),
                          indexes.data(), palette)
        == GIF_ERROR)
        return failed(error, QStringLiteral("the colours could not be reduced"));

    bool anyTransparent = false;
    for (int y = 0; y < height; ++y) {
        const auto *line = reinterpret_cast<const QRgb *>(pixels.constScanLine(y));
        for (int x = 0; x < width; ++x) {
            if (qAlpha(line[x]) < OpaqueAlphaThreshold) {
                indexes[size_t(y) * size_t(width) + size_t(x)] = TransparentIndex;
                anyTransparent = true;
            }
        }
    }

    QByteArray data;
    int code = 0;
    std::unique_ptr<GifFileType, GifFileCloser> file(EGifOpen(&data, appendToBuffer, &code));
    if (!file)
        return failed(error, giflibReason(code));
    EGifSetGifVersion(file.get(), true);
    const std::unique_ptr<ColorMapObject, decltype(&GifFreeMapObject)> table(GifMakeMapObject(TableSize, palette),
                                                                               &GifFreeMapObject);
    if (!table || EGifPutScreenDesc(file.get(), width, height, 8, 0, table.get()) == GIF_ERROR)
        return failed(error, giflibReason(file->Error));
    if (anyTransparent) {
        const GraphicsControlBlock control{DISPOSAL_UNSPECIFIED, false, 0, TransparentIndex};
        GifByteType extension[4];
        const size_t length = EGifGCBToExtension(&control, extension);
        if (EGifPutExtension(file.get(), GRAPHICS_EXT_FUNC_CODE, int(length), extension) == GIF_ERROR)
            return failed(error, giflibReason(file->Error));
    }
    if (EGifPutImageDesc(file.get(), 0, 0, width, height, false, nullptr) == GIF_ERROR)
        return failed(error, giflibReason(file->Error));
    for (int y = 0; y < height; ++y) {
        if (EGifPutLine(file.get(), indexes.data() + size_t(y) * size_t(width), width) == GIF_ERROR)
            return failed(error, giflibReason(file->Error));
    }
    // Closing writes the trailer, which the data needs to be complete.
    if (EGifCloseFile(file.release(), &code) == GIF_ERROR)
        return failed(error, giflibReason(code));
    return data;
}
