/*
 * Turns picture files into pixels, either at once for the caller or on worker threads for the
 * screen. Both ways run the same static decode and end in keep, which files the result as pixels
 * or as a failure tied to the file's stamp. Requests for the screen pass through a locked queue to
 * the workers, whose results come back as queued calls to arrive. The caches and the marks of what
 * is under way therefore stay with the main thread and need no lock; the queue and the count of
 * workers do.
 */
#include "document/PictureDecoding.h"

#include "document/DocumentLogging.h"
#include "graphics/JpegDecoder.h"
#include "platform/files/PictureFile.h"

#include <QFile>
#include <QMutex>
#include <QThread>

#include <algorithm>
#include <cmath>
#include <deque>

namespace {

// Files larger than this are not read as pictures.
constexpr qint64 LargestPictureFile = qint64(256) * 1024 * 1024;

bool isJpeg(const QByteArray &format)
{
    return format == "jpeg" || format == "jpg";
}

// Qt's readers for the other formats: scaled by the reader where it can, a
// picture wanting fewer pixels than it has.
PictureDecoding::Outcome decodeWithReader(QImageReader &reader, const QSize &wanted)
{
    reader.setAutoTransform(true);
    QSize frame = reader.size();
    // The reader tells the size before turning. The 270 degree turn contains the Rotate90 bit too,
    // so both quarter turns swap the sides here.
    const bool quarterTurned = reader.transformation() & QImageIOHandler::TransformationRotate90;
    const QSize shown = quarterTurned ? frame.transposed() : frame;
    if (!wanted.isEmpty() && !shown.isEmpty() && (wanted.width() < shown.width() || wanted.height() < shown.height())) {
        // The larger ratio covers the wanted size both ways: 4000x3000 shown with 1000x500 wanted
        // gives max(0.25, 0.17), so 1000x750. The cap at 1.0 keeps a picture from being enlarged.
        const qreal factor = std::min(1.0, std::max(qreal(wanted.width()) / shown.width(),
                                                    qreal(wanted.height()) / shown.height()));
        // The unturned frame is scaled, as the reader turns the picture after scaling it.
        frame = QSize(std::max(1, int(std::ceil(frame.width() * factor))),
                      std::max(1, int(std::ceil(frame.height() * factor))));
        reader.setScaledSize(frame);
    }
    QImage image = reader.read();
    if (image.isNull())
        return reader.errorString();
    return PictureDecoding::Pixels{std::move(image), {}};
}

// The decoder scales a frame by eighths only: one drawn at less than an
// eighth of it is brought down to the pixels drawn, so that keeping it
// costs what its drawing does, not up to 64 times that.
QImage atWantedSize(QImage image, const QSize &wanted)
{
    if (wanted.isEmpty() || image.isNull())
        return image;
    const QSize drawn = image.size().scaled(wanted, Qt::KeepAspectRatioByExpanding);
    // A picture less than twice the drawn size either way is kept as it is. For 1000x750, a wanted
    // 100x100 is drawn at 133x100 and scaled down; a wanted 600x400 is drawn at 600x450 and left.
    if (image.width() < 2 * drawn.width() || image.height() < 2 * drawn.height())
        return image;
    return image.scaled(drawn, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
}

} // namespace

struct PictureDecoding::Waiting
{
    // Guards requests and working; closing is atomic because a decoding reads it without the lock.
    QMutex mutex;
    // The newest first.
    std::deque<Request> requests;
    // The workers taking them.
    int working = 0;
    std::atomic_bool closing = false;
};

PictureDecoding::PictureDecoding()
    : m_waiting(std::make_unique<Waiting>())
{
    // Half the processors: the window and its own drawing keep the rest.
    m_workers.setMaxThreadCount(std::clamp(QThread::idealThreadCount() / 2, 1, 4));
}

PictureDecoding::~PictureDecoding()
{
    // Set before the wait, so that workers stop taking requests and a JPEG under way can break
    // off. The wait must end before the members go, since workers use m_waiting and post to
    // m_arrivals.
    m_waiting->closing = true;
    m_workers.clear();
    m_workers.waitForDone();
}

PictureDecoding::Outcome PictureDecoding::decode(const Request &request, const std::atomic_bool *cancelled)
{
    PictureFile picture(request.file, LargestPictureFile);
    if (!picture.isOpen())
        return picture.refusal();
    if (isJpeg(request.format)) {
        std::variant<JpegDecoder::Decoded, QString> decoded =
            JpegDecoder::decode(picture.file(), request.wanted, MostPixels, cancelled);
        if (auto *why = std::get_if<QString>(&decoded))
            return std::move(*why);
        auto &pixels = std::get<JpegDecoder::Decoded>(decoded);
        return Pixels{atWantedSize(std::move(pixels.image), request.wanted), std::move(pixels.damage)};
    }
    picture.reader().setFormat(request.format);
    return decodeWithReader(picture.reader(), request.wanted);
}

QImage PictureDecoding::pixelsFor(const Request &request)
{
    if (const QImage kept = m_decoded.find(request.name, request.stamp, request.wanted); !kept.isNull())
        return kept;
    const Outcome outcome = decode(request);
    keep(request, outcome);
    const auto *pixels = std::get_if<Pixels>(&outcome);
    return pixels ? pixels->image : QImage();
}

PictureSource::ShownNow PictureDecoding::pixelsSoon(const Request &request)
{
    if (const QImage kept = m_decoded.find(request.name, request.stamp, request.wanted); !kept.isNull())
        return {kept};
    // A failure counts for the same stamp alone, so a changed file is tried again.
    if (!failureOf(request.name, request.stamp).isEmpty())
        return {{}, true};
    const auto underWay = m_underWay.constFind(request.name);
    if (underWay != m_underWay.cend() && underWay->width() >= request.wanted.width()
        && underWay->height() >= request.wanted.height())
        return {};
    m_underWay.insert(request.name, request.wanted);
    bool anotherWorker = false;
    {
        const QMutexLocker lock(&m_waiting->mutex);
        m_waiting->requests.push_front(request);
        while (m_waiting->requests.size() > size_t(MostWaiting)) {
            // The mark goes with the dropped request; otherwise a later call would take it as
            // still coming and never queue it.
            m_underWay.remove(m_waiting->requests.back().name);
            m_waiting->requests.pop_back();
        }
        // A worker takes request after request: no more are woken than
        // there are threads.
        anotherWorker = m_waiting->working < m_workers.maxThreadCount();
        // Counted under the lock before the thread starts, so that the next request already sees
        // this worker.
        m_waiting->working += anotherWorker ? 1 : 0;
    }
    if (anotherWorker)
        m_workers.start([this] { decodeWaiting(); });
    return {};
}

void PictureDecoding::decodeWaiting()
{
    Waiting &waiting = *m_waiting;
    while (true) {
        Request next;
        {
            const QMutexLocker lock(&waiting.mutex);
            if (waiting.requests.empty() || waiting.closing) {
                // Lowered under the same lock that found the queue empty: a request added
                // afterwards sees the lower count and starts a worker.
                --waiting.working;
                return;
            }
            next = std::move(waiting.requests.front());
            waiting.requests.pop_front();
        }
        // Decoded outside the lock, so that the main thread can queue requests meanwhile.
        const Outcome outcome = decode(next, &waiting.closing);
        if (!waiting.closing)
            QMetaObject::invokeMethod(&m_arrivals, [this, next, outcome] { arrive(next, outcome); },
                                      Qt::QueuedConnection);
    }
}

void PictureDecoding::arrive(const Request &request, const Outcome &outcome)
{
    // A larger size may have been asked for since: when 100x100 arrives while 400x400 is marked,
    // the mark stays.
    if (m_underWay.value(request.name) == request.wanted)
        m_underWay.remove(request.name);
    // Kept before the handler is told, so that a redraw it sets off can find the result.
    keep(request, outcome);
    if (m_arrived)
        m_arrived(request.name);
}

void PictureDecoding::keep(const Request &request, const Outcome &outcome)
{
    if (const auto *why = std::get_if<QString>(&outcome)) {
        noteFailure(request.name, request.stamp, *why);
        return;
    }
    const Pixels &pixels = std::get<Pixels>(outcome);
    if (!pixels.damage.isEmpty())
        qCInfo(documentLog, "PictureDecoding: %s is damaged: %s", qPrintable(request.name), qPrintable(pixels.damage));
    m_failures.remove(request.name);
    // Fewer pixels than wanted means there are no more to get: 800x600 for a wanted 2000x1000
    // counts as whole.
    const bool whole = request.wanted.isEmpty() || pixels.image.width() < request.wanted.width()
        || pixels.image.height() < request.wanted.height();
    m_decoded.keep(request.name, {pixels.image, request.stamp, whole});
}

QString PictureDecoding::failureOf(const QString &name, const FileStamp &stamp) const
{
    const auto found = m_failures.constFind(name);
    return found != m_failures.cend() && found->stamp == stamp ? found->why : QString();
}

void PictureDecoding::noteFailure(const QString &name, const FileStamp &stamp, const QString &why)
{
    qCInfo(documentLog, "PictureDecoding: %s: %s", qPrintable(name), qPrintable(why));
    m_failures.insert(name, {stamp, why});
    noteUndrawn(name, why);
    m_decoded.drop(name);
}

// Leaves the undrawn names for takeUndrawn, and does not call back a decoding under way.
void PictureDecoding::forget(const QString &name)
{
    m_decoded.drop(name);
    m_failures.remove(name);
}

void PictureDecoding::clear()
{
    m_decoded.clear();
    m_failures.clear();
}
