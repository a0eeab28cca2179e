/*
 * Takes files dragged from outside into the picture mover's list. addablePaths decides what may be
 * added, and the enter, move and drop handlers all ask it, so a drag is accepted by the same test
 * as the drop.
 */
#include "exchange/legacy/ImageMoverListView.h"

#include "exchange/legacy/ImageMoverFileList.h"

#include <QDragEnterEvent>
#include <QFileInfo>
#include <QMimeData>

ImageMoverListView::ImageMoverListView(ImageMoverFileList &files, QWidget *parent) : QListView(parent), m_files(files)
{
    setModel(&files);
    setAcceptDrops(true);
    // The model places files by name, so a marker between rows would promise a place the drop does
    // not keep.
    setDropIndicatorShown(false);
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    setIconSize(QSize(16, 16));
}

QStringList ImageMoverListView::addablePaths(const QMimeData *data) const
{
    QStringList paths;
    if (!data || !data->hasUrls())
        return paths;
    for (const QUrl &url : data->urls()) {
        // A URL that is not a local file gives an empty path. The check against the paths gathered
        // so far leaves out a file dragged twice.
        const QString path = url.toLocalFile();
        // Files only, as the open panel offers them.
        if (!path.isEmpty() && QFileInfo(path).isFile() && !m_files.isExistingFile(path) && !paths.contains(path))
            paths.append(path);
    }
    return paths;
}

bool ImageMoverListView::validateDrop(QDropEvent *event) const
{
    if (addablePaths(event->mimeData()).isEmpty()) {
        event->ignore();
        return false;
    }
    event->setDropAction(Qt::CopyAction);
    event->accept();
    return true;
}

void ImageMoverListView::dragEnterEvent(QDragEnterEvent *event)
{
    // The base handler is not called: it would ask the model, which accepts no dropped files.
    validateDrop(event);
}

void ImageMoverListView::dragMoveEvent(QDragMoveEvent *event)
{
    validateDrop(event);
}

void ImageMoverListView::dropEvent(QDropEvent *event)
{
    const QStringList paths = addablePaths(event->mimeData());
    if (paths.isEmpty()) {
        event->ignore();
        return;
    }
    for (const QString &path : paths)
        m_files.addFilePath(path);
    event->setDropAction(Qt::CopyAction);
    event->accept();
}
