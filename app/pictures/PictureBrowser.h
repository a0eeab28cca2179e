#pragma once

#include <QFutureWatcher>
#include <QImage>
#include <QListWidget>
#include <QRect>
#include <QStringList>

#include <atomic>
#include <memory>
#include <optional>

// The list of thumbnails: its pictures drag out as files.
class PictureThumbnailList : public QListWidget
{
    Q_OBJECT
public:
    explicit PictureThumbnailList(QWidget *parent = nullptr);

    // The path each item stands for.
    static constexpr int PathRole = Qt::UserRole;

    // Lists the picture by its name. Its cell has room for the thumbnail
    // that comes later, so the layout made before it arrives holds it whole.
    void addPicture(const QString &path);

    QStringList mimeTypes() const override;
    // What a drag of these items carries: their files.
    QMimeData *mimeData(const QList<QListWidgetItem *> &items) const override;
};

// A window of the pictures in the picture library and the user's pictures
// folder, to drag onto pages; a picture double-clicked goes to the picture
// well that has the focus. The folders are looked through and the
// thumbnails read off the main thread, within the bounds of
// PictureThumbnails, so a large folder never holds up the program; a
// reload starts over.
// Hidden and shown again, it comes back where it was and as large.
class PictureBrowser : public QWidget
{
    Q_OBJECT
public:
    // The program's picture library, then the user's pictures folder.
    static QStringList defaultFolders();

    explicit PictureBrowser(QStringList folders = defaultFolders(), QWidget *parent = nullptr);
    ~PictureBrowser() override;

    // Shows the window; its contents are read the first time.
    void showBrowser();
    // Reads the folders again while the window is visible; otherwise nothing.
    void reloadIfVisible();
    void reload();
    // Shows it when hidden, hides it when shown.
    void toggle();

    PictureThumbnailList &list() const { return *m_list; }
    // Whether the folders are still being looked through or thumbnails read.
    bool isLoading() const { return m_awaitingListing || m_watcher.isRunning(); }

Q_SIGNALS:
    void thumbnailsLoaded();

protected:
    void hideEvent(QHideEvent *event) override;

private:
    void stopLoading();
    void showListed();

    QStringList m_folders;
    PictureThumbnailList *m_list;
    // The look through the folders, told to stop by its own flag.
    QFutureWatcher<QStringList> m_listing;
    std::shared_ptr<std::atomic_bool> m_stopListing;
    // From the start of a look until what it found is listed.
    bool m_awaitingListing = false;
    QFutureWatcher<QImage> m_watcher;
    bool m_loaded = false;
    // Where it was when hidden; the window manager places it the first time.
    std::optional<QRect> m_frame;
};
