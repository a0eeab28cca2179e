#pragma once

class QThreadPool;

// The threads the program's own work in the background runs on (thumbnails,
// the picture library's copy), apart from Qt's
// global pool, which Qt's raster painting splits its tall fills over and
// waits for: long work of ours queued there would hold a fill, and the
// frame, until it ended.
namespace WorkerThreads {

// As many threads as the machine runs at once.
QThreadPool *pool();

} // namespace WorkerThreads
