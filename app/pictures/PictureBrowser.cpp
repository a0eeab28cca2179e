/*
 * Lists picture files as draggable thumbnails and fills the list in two background stages.
 * reload() ends earlier work, clears the rows and starts the folder search on the worker pool.
 * When the search finishes, showListed() adds one row per path and starts the thumbnail reads.
 * Their images come back by index, so rows and paths must keep the same order.
 */
#include "app/pictures/PictureBrowser.h"

#include "app/pictures/PictureThumbnails.h"
#include "panels/PanelConstants.h"
#include "platform/notify/NotificationCenter.h"
#include "platform/files/UserPictureLibrary.h"
#include "platform/runloop/WorkerThreads.h"
#include "platform/strings/LocalizedString.h"

#include <QFileInfo>
#include <QHideEvent>
#include <QMimeData>
#include <QStandardPaths>
#include <QUrl>
#include <QVBoxLayout>
#include <QWindow>
#include <QtConcurrent/QtConcurrentMap>
#include <QtConcurrent/QtConcurrentRun>

PictureThumbnailList::PictureThumbnailList(QWidget *parent) : QListWidget(parent)
{
    setViewMode(QListView::IconMode);
    setIconSize(QSize(PictureThumbnails::Extent, PictureThumbnails::Extent));
    // For an Extent of 96 a cell is 120 by 132, which leaves space around the icon and room for
    // the name below it.
    setGridSize(QSize(PictureThumbnails::Extent + 24, PictureThumbnails::Extent + 36));
    setResizeMode(QListView::Adjust);
    setMovement(QListView::Static);
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    // Comes after setMovement(), because Static movement switches dragging off.
    setDragEnabled(true);
    setDragDropMode(QAbstractItemView::DragOnly);
    setUniformItemSizes(true);
    setWordWrap(true);
}

void PictureThumbnailList::addPicture(const QString &path)
{
    auto *item = new QListWidgetItem(QFileInfo(path).completeBaseName(), this);
    item->setData(PathRole, path);
    item->setToolTip(path);
    item->setSizeHint(gridSize());
}

QStringList PictureThumbnailList::mimeTypes() const
{
    return {QStringLiteral("text/uri-list")};
}

QMimeData *PictureThumbnailList::mimeData(const QList<QListWidgetItem *> &items) const
{
    // The caller takes ownership of the returned data.
    QList<QUrl> urls;
    for (const QListWidgetItem *item : items)
        urls << QUrl::fromLocalFile(item->data(PathRole).toString());
    auto *data = new QMimeData;
    data->setUrls(urls);
    return data;
}

QStringList PictureBrowser::defaultFolders()
{
    return {userOrvanePicturesPath(CreateIfMissing::No),
            QStandardPaths::writableLocation(QStandardPaths::PicturesLocation)};
}

PictureBrowser::PictureBrowser(QStringList folders, QWidget *parent)
    : QWidget(parent, Qt::Tool), m_folders(std::move(folders)), m_list(new PictureThumbnailList(this))
{
    setWindowTitle(ovString(QStringLiteral("PictureBrowserTitle")));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_list);
    resize(420, 520);
    // Result n belongs to row n. The pixmap is made here since QPixmap belongs to the GUI thread;
    // workers hand over a QImage. A null image leaves the row with its name alone.
    connect(&m_watcher, &QFutureWatcher<QImage>::resultReadyAt, this, [this](int index) {
        const QImage image = m_watcher.resultAt(index);
        if (QListWidgetItem *item = m_list->item(index); item && !image.isNull())
            item->setIcon(QIcon(QPixmap::fromImage(image)));
    });
    connect(&m_watcher, &QFutureWatcher<QImage>::finished, this, &PictureBrowser::thumbnailsLoaded);
    connect(&m_listing, &QFutureWatcher<QStringList>::finished, this, &PictureBrowser::showListed);
    connect(m_list, &QListWidget::itemDoubleClicked, this, [](const QListWidgetItem *item) {
        NotificationCenter::defaultCenter().post(
            OVImageViewMediaBrowserImagePathDoubleClickedNotification, nullptr,
            {{OVImageViewMediaBrowserImagePath, item->data(PictureThumbnailList::PathRole)}});
    });
}

PictureBrowser::~PictureBrowser()
{
    stopLoading();
}

// The flag has to be set before the wait, or the wait would last for the whole search: a task from
// QtConcurrent::run() cannot be cancelled through its future. Cancelling the mapped run drops the
// reads not yet begun, and those under way are waited for. Before the first reload there is no
// flag.
void PictureBrowser::stopLoading()
{
    if (m_stopListing)
        *m_stopListing = true;
    m_listing.waitForFinished();
    m_awaitingListing = false;
    m_watcher.cancel();
    m_watcher.waitForFinished();
}

void PictureBrowser::showBrowser()
{
    // Placed by the program, which a window manager keeps; otherwise it
    // would place the window anew, at the first free spot. Told to the
    // native window, which takes a place it already has as given too.
    if (QWindow *handle = windowHandle(); m_frame && handle && !isVisible())
        handle->setGeometry(*m_frame);
    show();
    raise();
    if (!m_loaded)
        reload();
}

void PictureBrowser::hideEvent(QHideEvent *event)
{
    QWidget::hideEvent(event);
    // A spontaneous hide comes from the window system, as when minimising, and leaves the stored
    // frame alone.
    if (!event->spontaneous())
        m_frame = geometry();
}

void PictureBrowser::reloadIfVisible()
{
    if (isVisible())
        reload();
}

void PictureBrowser::toggle()
{
    if (isVisible())
        hide();
    else
        showBrowser();
}

void PictureBrowser::reload()
{
    // Old work ends before the rows go, since its images are matched to rows by index alone.
    stopLoading();
    m_list->clear();
    m_loaded = true;
    m_awaitingListing = true;
    // Each search gets a new flag, so the one set for the old search stays set. The task holds
    // copies of the folders and of the shared pointer and so touches no member of the window.
    m_stopListing = std::make_shared<std::atomic_bool>(false);
    m_listing.setFuture(QtConcurrent::run(WorkerThreads::pool(), [folders = m_folders, stop = m_stopListing] {
        return PictureThumbnails::picturesIn(folders, stop.get());
    }));
}

void PictureBrowser::showListed()
{
    // A look told to stop by a reload: the reload's own look follows.
    if (!m_listing.isFinished() || *m_stopListing)
        return;
    m_awaitingListing = false;
    const QStringList pictures = m_listing.result();
    // The rows must exist before the reads start, or an image would find no row. With no pictures
    // the mapped run finishes at once and thumbnailsLoaded() is still emitted.
    for (const QString &path : pictures)
        m_list->addPicture(path);
    m_watcher.setFuture(QtConcurrent::mapped(WorkerThreads::pool(), pictures, &PictureThumbnails::thumbnail));
}
