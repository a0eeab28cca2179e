#pragma once

#include "document/DecodedPictures.h"
#include "graphics/PictureSource.h"
#include "platform/files/FileReference.h"

#include <QByteArray>
#include <QHash>
#include <QMap>
#include <QImage>
#include <QObject>
#include <QSet>
#include <QSize>
#include <QString>
#include <QThreadPool>

#include <atomic>
#include <functional>
#include <memory>
#include <utility>
#include <variant>

// What a document's pictures decode to, shared by the picture index and the
// pictures it hands out (DocumentPicture), which a drawing or a recording
// may hold past the document: its decoded pictures within one bound
// (DecodedPictures), what a picture's file could not be decoded for, and
// the decodings for the screen, done on worker threads so that no page
// turn waits on one. Main thread only, but for its workers.
class PictureDecoding
{
public:
    // One picture file to decode.
    struct Request
    {
        QString name;
        FileReference file;
        FileStamp stamp;
        QByteArray format;
        QSize wanted;
    };

    // A file's pixels, and what the decoder found wrong where it read only
    // part of them; or why it read none.
    struct Pixels
    {
        QImage image;
        QString damage;
    };
    using Outcome = std::variant<Pixels, QString>;

    // The most a document's decoded pictures hold together, and the most
    // pixels one of them may have (a picture drawn larger gets no more).
    static constexpr qint64 Budget = qint64(512) * 1024 * 1024;
    static constexpr qint64 MostPixels = qint64(1) << 25;
    // Decodings for the screen waiting for a worker, the newest first: the
    // pages turned past drop theirs.
    static constexpr int MostWaiting = 64;

    PictureDecoding();
    ~PictureDecoding();
    PictureDecoding(const PictureDecoding &) = delete;
    PictureDecoding &operator=(const PictureDecoding &) = delete;

    // Told on the main thread when a decoding for the screen has arrived
    // (or failed) for the picture named.
    void setArrivalHandler(std::function<void(const QString &name)> handler) { m_arrived = std::move(handler); }

    // The picture with `wanted` pixels each way where it has them, kept or
    // decoded now; null when it cannot be (failureOf tells why).
    QImage pixelsFor(const Request &request);
    // The same when kept; otherwise none, and a worker decodes it (unless
    // it failed before).
    PictureSource::ShownNow pixelsSoon(const Request &request);
    // Why the picture's file as it is now did not decode; empty when it did
    // or was never tried.
    QString failureOf(const QString &name, const FileStamp &stamp) const;
    void noteFailure(const QString &name, const FileStamp &stamp, const QString &why);
    // The pictures asked for and not drawn since last taken, with why: a
    // print run names them.
    void noteUndrawn(const QString &name, const QString &why) { m_undrawn.insert(name, why); }
    QMap<QString, QString> takeUndrawn() { return std::exchange(m_undrawn, {}); }
    // Whether decodings for the screen are waiting or under way.
    bool isDecodingForScreen() const { return !m_underWay.isEmpty(); }

    void forget(const QString &name);
    void clear();
    qint64 decodedBytes() const { return m_decoded.total(); }

    // The file's picture decoded at `wanted` (all of it for an empty size),
    // within MostPixels. Safe from any thread.
    static Outcome decode(const Request &request, const std::atomic_bool *cancelled = nullptr);

private:
    struct Failure
    {
        FileStamp stamp;
        QString why;
    };
    // What the main thread and the workers share.
    struct Waiting;

    // On a worker: the waiting requests, newest first, until none waits.
    void decodeWaiting();
    void keep(const Request &request, const Outcome &outcome);
    void arrive(const Request &request, const Outcome &outcome);

    DecodedPictures m_decoded{Budget};
    QHash<QString, Failure> m_failures;
    QMap<QString, QString> m_undrawn;
    QHash<QString, QSize> m_underWay;
    std::unique_ptr<Waiting> m_waiting;
    std::function<void(const QString &)> m_arrived;
    QThreadPool m_workers;
    // Results of workers arrive through it, and not after it has gone.
    QObject m_arrivals;
};
