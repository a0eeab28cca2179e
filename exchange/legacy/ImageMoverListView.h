#pragma once

#include <QListView>
#include <QStringList>

class ImageMoverFileList;
class QMimeData;

// The picture mover's list of files, which takes files dragged onto it: a
// drag is taken as a copy when it holds at least one file not listed yet,
// and dropping adds those in the order dragged.
class ImageMoverListView : public QListView
{
    Q_OBJECT
public:
    ImageMoverListView(ImageMoverFileList &files, QWidget *parent);

    // The dragged files that are not listed yet.
    QStringList addablePaths(const QMimeData *data) const;

protected:
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dragMoveEvent(QDragMoveEvent *event) override;
    void dropEvent(QDropEvent *event) override;

private:
    bool validateDrop(QDropEvent *event) const;

    ImageMoverFileList &m_files;
};
