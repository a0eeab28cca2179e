#pragma once

#include <functional>

class QThreadPool;

// The threads the program's own work in the background runs on (thumbnails,
// the picture library's copy, image plugins loaded ahead), apart from Qt's
// global pool, which Qt's raster painting has to itself.
//
// Qt's painting splits every fill taller than a few dozen lines across the
// global pool and waits for it. On a page's many small fills, waking a pool
// of threads for each costs more than the split saves (on a virtual machine
// of 8 processors a month page of 200 events is drawn again after a change
// in 13 ms instead of 15), and any long work of ours queued on that pool
// would hold a fill, and the frame, until it ended. So Qt's pool keeps a
// single thread, for good (a new one after a pause would start with empty
// caches of fonts and gradients), and our work goes here. Call it first
// thing in main(), before any thread starts.
namespace WorkerThreads {

void keepQtsPoolForPainting();
// Runs `paint`, which paints on images only, on the thread of Qt's pool and
// returns when it is done. There Qt fills in place what it hands over from
// any other thread, waiting each time for the pool's thread to wake: a
// replay of a month's hundreds of fills waits once instead. Runs in place
// when called on that thread.
void paintOnQtsPool(const std::function<void()> &paint);
// As many threads as the machine runs at once.
QThreadPool *pool();

} // namespace WorkerThreads
