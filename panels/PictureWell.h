#pragma once

#include "platform/bindings/BindingObservation.h"
#include "platform/notify/NotificationObserver.h"
#include "platform/store/KeyObservation.h"

#include <QImage>
#include <QList>
#include <QWidget>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

class BoundValue;
class Calendar;
class CalendarImage;
class ManagedObject;
class PanelActiveDocumentController;
class QMimeData;

// The well that shows and takes the picture of the selection: the one
// picture, or the common picture of several (all of the same name), else
// nothing. It takes exactly one dropped picture file, a pasted picture or
// picture file, a file from the open panel, or a picture double-clicked in
// the picture browser while the well has its panel's focus (a double-click
// on the well opens the browser); Delete or Backspace (without
// modifiers) and Cut take the picture away, Copy copies it as image data.
// Every change goes to all the pictures as one undo step. A file that is no
// readable picture, several files or a picture beyond the document's limits
// change nothing, and the well's tooltip says why.
//
// `pictures` is bound to the pictures of the selection ("backgroundImage");
// `everyPicture` to the list of them, read when they differ.
class PictureWell : public QWidget
{
    Q_OBJECT
public:
    // Owners that may have no picture yet (events, days' looks): `owners` is
    // bound to the list of them, and `showPicture` makes an owner show the
    // document's picture of that name, giving it a picture when it has none.
    struct PictureOwners
    {
        std::unique_ptr<BoundValue> owners;
        std::function<void(ManagedObject &owner, const QString &name)> showPicture;
    };

    PictureWell(std::unique_ptr<BoundValue> pictures, std::unique_ptr<BoundValue> everyPicture,
                PanelActiveDocumentController &activeDocument, QWidget *parent = nullptr);
    // A well that takes a picture for every owner, with or without one.
    PictureWell(std::unique_ptr<BoundValue> pictures, std::unique_ptr<BoundValue> everyPicture, PictureOwners owners,
                PanelActiveDocumentController &activeDocument, QWidget *parent = nullptr);
    ~PictureWell() override;

    // The picture shown; null for none.
    QImage shownImage() const { return m_shown; }
    const QList<CalendarImage *> &pictures() const { return m_pictures; }
    bool isReceivingDrag() const { return m_receivingDrag; }

    // Why the last picture offered was refused; empty after a picture taken.
    QString refusal() const { return m_refusal; }

    // The picture file at `path`, for every picture; false (and the reason
    // in the tooltip) when it is refused.
    bool takePictureFile(const QString &path);
    void cut();
    void copy();
    void paste();
    void deletePicture();
    // The open panel, on the user's picture folder.
    void runOpenPanel();
    // The application's picture browser.
    static void showPictureBrowser();
    // The buttons that open the picture browser and the open panel for the
    // well, in one row.
    QWidget *makeSourceButtons(QWidget *parent);

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dragLeaveEvent(QDragLeaveEvent *event) override;
    void dropEvent(QDropEvent *event) override;

private:
    void followPictures();
    void showPicture();
    // The one picture file the data offers, or why there is none.
    std::optional<QString> pictureFileIn(const QMimeData *data);
    void refuse(const QString &reason);
    // Where the picture shows, inside the frame.
    QRectF pictureRoom() const;
    void nameEveryPicture(const QString &name);
    QList<ManagedObject *> owners() const;
    // Where the document's pictures are kept; null without a target.
    Calendar *calendar() const;
    bool hasTargets() const;

    std::unique_ptr<BoundValue> m_picturesValue;
    std::unique_ptr<BoundValue> m_everyPicture;
    PictureOwners m_owners;
    PanelActiveDocumentController &m_activeDocument;
    BindingObservation m_picturesWatch;
    BindingObservation m_everyPictureWatch;
    BindingObservation m_ownersWatch;
    NotificationObserver m_browserWatch;
    // Alive at the last read; the links tell when one went.
    QList<CalendarImage *> m_pictures;
    std::vector<KeyObservation> m_nameWatches;
    QImage m_shown;
    QString m_refusal;
    bool m_receivingDrag = false;
};
