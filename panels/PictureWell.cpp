/*
 * Keeps a list of the selection's pictures, read through bound values, and shows the one they have
 * in common. A change in a binding leads to followPictures, which reads the list again, watches
 * the pictures' names and ends in showPicture. Files from a drop, a paste, the open panel or the
 * browser meet in takePictureFile, which checks them and adds them to the calendar. The resulting
 * name, or an empty one to delete, goes to nameEveryPicture, which writes it within one undo group
 * and clears the last refusal.
 */
#include "panels/PictureWell.h"

#include "document/CalendarDocument.h"
#include "document/DocumentConstants.h"
#include "document/PictureIndex.h"
#include "model/Calendar.h"
#include "graphics/PdfPictureDrawing.h"
#include "graphics/PictureSource.h"
#include "model/CalendarImage.h"
#include "model/UsersPictureFile.h"
#include "model/UndoActionNames.h"
#include "panels/PanelActiveDocumentController.h"
#include "panels/PanelConstants.h"
#include "platform/bindings/BindingMarker.h"
#include "platform/bindings/BoundValue.h"
#include "platform/bindings/KeyPathLink.h"
#include "platform/files/PictureFile.h"
#include "platform/notify/NotificationCenter.h"
#include "platform/prompt/PicturePanelRequest.h"
#include "platform/prompt/Prompter.h"
#include "platform/strings/LocalizedString.h"
#include "platform/strings/StringFormat.h"
#include "platform/undo/UndoManager.h"

#include <QApplication>
#include <QClipboard>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QImageReader>
#include <QKeyEvent>
#include <QMimeData>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QUrl>

namespace {

const QString NameKey = QStringLiteral("name");
const char *const ChangePictureActionName = "ChangePictureActionName";

// Null when the value's object is not a CalendarImage; callers leave such values out.
CalendarImage *pictureIn(const QVariant &value)
{
    return dynamic_cast<CalendarImage *>(KeyPathLink::fromValue(value).managedObject());
}

// Only the file's name goes into the message, without its folder.
QString refusalText(const char *key, const QString &path = {})
{
    return stringWithFormat(ovString(QLatin1String(key)), {QFileInfo(path).fileName()});
}

} // namespace

// The empty PictureOwners leaves `owners` null, which makes later changes go to the pictures
// themselves.
PictureWell::PictureWell(std::unique_ptr<BoundValue> pictures, std::unique_ptr<BoundValue> everyPicture,
                         PanelActiveDocumentController &activeDocument, QWidget *parent)
    : PictureWell(std::move(pictures), std::move(everyPicture), PictureOwners(), activeDocument, parent)
{
}

PictureWell::PictureWell(std::unique_ptr<BoundValue> pictures, std::unique_ptr<BoundValue> everyPicture,
                         PictureOwners owners, PanelActiveDocumentController &activeDocument, QWidget *parent)
    : QWidget(parent)
    , m_picturesValue(std::move(pictures))
    , m_everyPicture(std::move(everyPicture))
    , m_owners(std::move(owners))
    , m_activeDocument(activeDocument)
{
    setAcceptDrops(true);
    setFocusPolicy(Qt::StrongFocus);
    // Each observer makes the same full read, so it does not matter which of the bound values
    // changes first.
    m_picturesWatch = m_picturesValue->observe([this] { followPictures(); });
    m_everyPictureWatch = m_everyPicture->observe([this] { followPictures(); });
    if (m_owners.owners)
        m_ownersWatch = m_owners.owners->observe([this] { followPictures(); });
    followPictures();
    m_browserWatch = NotificationCenter::defaultCenter().addObserver(
        OVImageViewMediaBrowserImagePathDoubleClickedNotification, nullptr, [this](const Notification &notification) {
            // The browser is a window of its own: the well keeps its panel's
            // focus meanwhile.
            if (window()->focusWidget() == this && isEnabled())
                takePictureFile(notification.userInfo().value(OVImageViewMediaBrowserImagePath).toString());
        });
}

PictureWell::~PictureWell() = default;

void PictureWell::showPictureBrowser()
{
    NotificationCenter::defaultCenter().post(showiMediaBrowserNotification);
}

// The caller places the row; the well only answers its buttons.
QWidget *PictureWell::makeSourceButtons(QWidget *parent)
{
    auto *buttons = new QWidget(parent);
    auto *browse = new QPushButton(ovString(QStringLiteral("InspectorPictureBrowse")), buttons);
    browse->setObjectName(QStringLiteral("showPictureBrowser"));
    // With the well as context, the connection ends when the well goes, even if the buttons live
    // on under their own parent.
    connect(browse, &QPushButton::clicked, this, [this] {
        // The browser's choice is taken only by the well that is its window's focus widget, so the
        // focus must leave the button first.
        setFocus(Qt::OtherFocusReason);
        showPictureBrowser();
    });
    auto *choose = new QPushButton(ovString(QStringLiteral("InspectorPictureChoose")), buttons);
    choose->setObjectName(QStringLiteral("choosePicture"));
    connect(choose, &QPushButton::clicked, this, &PictureWell::runOpenPanel);
    auto *row = new QHBoxLayout(buttons);
    row->setContentsMargins(0, 0, 0, 0);
    row->addWidget(browse);
    row->addWidget(choose);
    row->addStretch();
    return buttons;
}

// Rebuilds everything that depends on the selection: the pictures, the watches on their names,
// whether the well is enabled, and the image shown.
void PictureWell::followPictures()
{
    const QVariant value = m_picturesValue->value();
    m_pictures.clear();
    // The marker stands in for the value when the pictures differ and carries none of them, so
    // they are read from the full list instead.
    if (isBindingMarker(value, BindingMarker::MultipleValues)) {
        for (const QVariant &each : m_everyPicture->value().toList()) {
            if (CalendarImage *picture = pictureIn(each))
                m_pictures.append(picture);
        }
    } else if (CalendarImage *picture = pictureIn(value)) {
        m_pictures.append(picture);
    }
    // The watches are made anew along with the list, one for each picture in it. A changed name
    // then only needs showPicture, as the list itself stays the same.
    m_nameWatches.clear();
    for (CalendarImage *picture : std::as_const(m_pictures))
        m_nameWatches.push_back(picture->observeKey(NameKey, [this](const auto &...) { showPicture(); }));
    if (const bool targets = hasTargets(); isEnabled() != targets) {
        // The focus moves on before the well is disabled, since a disabled widget gets no keys.
        if (!targets && hasFocus())
            focusNextChild();
        setEnabled(targets);
    }
    showPicture();
}

// Read from the binding at each call rather than kept; values without an object are skipped. Empty
// for a well made without owners.
QList<ManagedObject *> PictureWell::owners() const
{
    QList<ManagedObject *> owners;
    if (m_owners.owners) {
        for (const QVariant &each : m_owners.owners->value().toList())
            if (ManagedObject *owner = KeyPathLink::fromValue(each).managedObject())
                owners.append(owner);
    }
    return owners;
}

// An owner without a picture counts too, so a well can be empty and still enabled to take one.
bool PictureWell::hasTargets() const
{
    return !m_pictures.isEmpty() || !owners().isEmpty();
}

Calendar *PictureWell::calendar() const
{
    if (!m_pictures.isEmpty())
        return m_pictures.first()->calendar();
    // Owners without any picture have none to ask for its calendar, so the active document's is
    // used.
    return hasTargets() && m_activeDocument.document() ? m_activeDocument.document()->calendar() : nullptr;
}

// Several pictures show only when they are all the same picture.
void PictureWell::showPicture()
{
    // Cleared first, so that differing pictures, or none, leave the well empty.
    m_shown = QImage();
    if (!m_pictures.isEmpty()) {
        const QString name = m_pictures.first()->name();
        // Pictures are compared by name alone: "a" and "a" show the picture, "a" and "b" show
        // nothing.
        const bool same = std::all_of(m_pictures.begin(), m_pictures.end(),
                                      [&name](const CalendarImage *picture) { return picture->name() == name; });
        const std::shared_ptr<const PictureSource> picture = same ? m_pictures.first()->picture() : nullptr;
        // Decoded for the well's room, not every pixel a camera's photo has.
        if (picture)
            m_shown = picture->pixelsFor(pixelsAt(pictureRoom().size(), devicePixelRatioF(), picture->pixelSize()));
    }
    update();
}

// The margin of 6 on each side turns the preferred 120 by 96 into a room of 108 by 84.
QRectF PictureWell::pictureRoom() const
{
    return QRectF(rect()).adjusted(6, 6, -6, -6);
}

// Keeps the reason for refusal() and shows it as the tooltip; an empty one clears both.
void PictureWell::refuse(const QString &reason)
{
    m_refusal = reason;
    setToolTip(reason);
}

// Writes the name to all targets; an empty name takes the picture away. The undo group makes one
// step of it however many targets there are, and without an undo manager the change is made all
// the same.
void PictureWell::nameEveryPicture(const QString &name)
{
    UndoManager *undo = m_activeDocument.undoManager();
    if (undo)
        undo->beginUndoGrouping();
    // With owners, the pictures are not named here: the callback does it for each owner, as some
    // may have no picture yet.
    if (m_owners.owners) {
        for (ManagedObject *owner : owners())
            m_owners.showPicture(*owner, name);
        // The pictures made for owners without one belong to this step.
        m_activeDocument.processChanges();
    } else {
        for (CalendarImage *picture : std::as_const(m_pictures))
            picture->setName(name);
    }
    if (undo)
        undo->endUndoGroupingWithName(localizedUndoActionName(ChangePictureActionName));
    // A change that went through removes the reason left by an earlier refusal.
    refuse({});
    showPicture();
}

// Checks from the outside in: a target, the file's size, its format, then the calendar's own
// answer. Each refusal returns before any picture is renamed.
bool PictureWell::takePictureFile(const QString &path)
{
    if (!hasTargets())
        return false;
    PictureFile picture(path, PictureIndex::MaximumPictureFileSize);
    // The refusal is recognised by comparing it with the one for this limit, so both lines must
    // use the same limit.
    if (picture.refusal() == BoundedFile::tooLarge(PictureIndex::MaximumPictureFileSize)) {
        refuse(refusalText("PictureWellPictureTooLarge", path));
        return false;
    }
    if (!picture.isOpen() || !picture.reader().canRead()) {
        refuse(refusalText("PictureWellNotAPicture", path));
        return false;
    }
    Calendar *calendar = this->calendar();
    QString refusal;
    // An empty name means failure. A missing calendar gives one too, and so ends in the same
    // refusal.
    const QString name = calendar ? calendar->addImageFile(path, &refusal) : QString();
    if (name.isEmpty()) {
        refuse(refusedPictureMessage(path) + QLatin1Char(' ') + refusedPictureReason(refusal));
        return false;
    }
    nameEveryPicture(name);
    return true;
}

void PictureWell::deletePicture()
{
    // Differing pictures show nothing, so Delete leaves them alone.
    if (!m_pictures.isEmpty() && !m_shown.isNull())
        nameEveryPicture(QString());
}

void PictureWell::copy()
{
    // The picture itself, not what the well shows of it.
    if (!m_shown.isNull())
        QApplication::clipboard()->setImage(m_pictures.first()->image());
}

void PictureWell::cut()
{
    // Copying comes first because it needs the picture still shown, which the deletion takes away.
    copy();
    deletePicture();
}

void PictureWell::paste()
{
    if (!hasTargets())
        return;
    const QMimeData *data = QApplication::clipboard()->mimeData();
    // Image data goes before files: when the clipboard holds both, the file is not looked at.
    if (data && data->hasImage()) {
        const QImage image = qvariant_cast<QImage>(data->imageData());
        Calendar *calendar = this->calendar();
        const QString name = calendar && !image.isNull() ? calendar->addPastedImage(image, QString()) : QString();
        if (!name.isEmpty())
            nameEveryPicture(name);
        return;
    }
    if (const std::optional<QString> path = pictureFileIn(data))
        takePictureFile(*path);
}

// Counts local files only, so a web link beside one local file does not stop that file from being
// taken. Null data counts as no file. A refusal sets the tooltip as well as returning nothing.
std::optional<QString> PictureWell::pictureFileIn(const QMimeData *data)
{
    QStringList files;
    if (data) {
        for (const QUrl &url : data->urls()) {
            if (url.isLocalFile())
                files.append(url.toLocalFile());
        }
    }
    if (files.isEmpty()) {
        refuse(ovString(QStringLiteral("PictureWellNoPictureFile")));
        return std::nullopt;
    }
    if (files.size() > 1) {
        refuse(ovString(QStringLiteral("PictureWellSeveralFiles")));
        return std::nullopt;
    }
    return files.first();
}

void PictureWell::runOpenPanel()
{
    if (!hasTargets())
        return;
    FilePanelRequest request = picturePanelRequest();
    request.window = window();
    // No path, or an empty one, changes nothing and leaves the last refusal standing.
    if (const std::optional<QString> path = Prompter::current().runOpenPanel(request); path && !path->isEmpty())
        takePictureFile(*path);
}

void PictureWell::keyPressEvent(QKeyEvent *event)
{
    // Only these four modifiers count, so Delete on the keypad, which carries a modifier of its
    // own, still deletes. Shift+Delete is not bare and goes on to the shortcuts below, where a
    // platform may read it as Cut.
    const bool bare = (event->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier
                                             | Qt::MetaModifier)) == 0;
    if (bare && (event->key() == Qt::Key_Delete || event->key() == Qt::Key_Backspace))
        deletePicture();
    else if (event->matches(QKeySequence::Cut))
        cut();
    else if (event->matches(QKeySequence::Copy))
        copy();
    else if (event->matches(QKeySequence::Paste))
        paste();
    else
        QWidget::keyPressEvent(event);
}

void PictureWell::mousePressEvent(QMouseEvent *event)
{
    setFocus(Qt::MouseFocusReason);
    QWidget::mousePressEvent(event);
}

void PictureWell::mouseDoubleClickEvent(QMouseEvent *event)
{
    // Taking the focus makes this the well that receives the browser's choice.
    setFocus(Qt::MouseFocusReason);
    showPictureBrowser();
    event->accept();
}

void PictureWell::dragEnterEvent(QDragEnterEvent *event)
{
    // Targets are checked first, so a well without any sets no refusal. Otherwise the reason is
    // set while the drag is still over the well.
    if (!hasTargets() || !pictureFileIn(event->mimeData())) {
        event->ignore();
        return;
    }
    m_receivingDrag = true;
    event->acceptProposedAction();
    update();
}

void PictureWell::dragLeaveEvent(QDragLeaveEvent *)
{
    m_receivingDrag = false;
    update();
}

void PictureWell::dropEvent(QDropEvent *event)
{
    // Qt sends no leave event after a drop, so the highlight has to end here as well.
    m_receivingDrag = false;
    const std::optional<QString> path = hasTargets() ? pictureFileIn(event->mimeData()) : std::nullopt;
    // The drop is accepted only once the picture has been taken, so the drag's source is not told
    // of a success that did not happen.
    if (path && takePictureFile(*path))
        event->acceptProposedAction();
    else
        event->ignore();
    update();
}

QSize PictureWell::sizeHint() const
{
    return {120, 96};
}

// Paints from back to front: frame and ground, drag highlight, picture, then the focus ring, so
// that nothing covers the ring.
void PictureWell::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // The half keeps the thin line sharp: a pen of width 1 centred on 1.5 covers exactly the pixel
    // from 1 to 2.
    const QRectF frame = QRectF(rect()).adjusted(1.5, 1.5, -1.5, -1.5);
    painter.setPen(QPen(isEnabled() ? QColor(128, 128, 128) : QColor(192, 192, 192), 1));
    painter.setBrush(palette().color(QPalette::Base));
    painter.drawRoundedRect(frame, 6, 6);
    if (m_receivingDrag) {
        painter.setPen(Qt::NoPen);
        painter.setBrush(QColor(211, 211, 211));
        painter.drawRoundedRect(QRectF(rect()).adjusted(4, 4, -4, -4), 2, 2);
    }
    if (!m_shown.isNull()) {
        const QRectF room = pictureRoom();
        QSizeF size = m_shown.size();
        // Bounding the room by the picture's own size means it shrinks but never grows. In a room
        // of 108 by 84, a picture of 200 by 100 becomes 108 by 54, while one of 40 by 20 stays as
        // it is.
        size.scale(room.size().boundedTo(size), Qt::KeepAspectRatio);
        QRectF target(QPointF(), size);
        target.moveCenter(room.center());
        painter.drawImage(target, m_shown);
    }
    if (hasFocus()) {
        painter.setPen(QPen(palette().color(QPalette::Highlight), 2));
        painter.setBrush(Qt::NoBrush);
        painter.drawRoundedRect(frame, 6, 6);
    }
}
