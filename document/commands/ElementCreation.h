#pragma once

#include "document/commands/ElementType.h"

#include <QList>
#include <QPointF>

#include <functional>

#include <limits>
#include <optional>

class CalendarDocument;
class CalendarLayout;
class DisplayItem;
class QImage;

// The window's commands that put a new element on the current page. Each new
// element (or pair of mini calendars) is one named undo step: made, joined
// to every page of the current layout (notes and pictures to the current
// page only), set up with its kind's size and look,
// centred where asked (or in the part of the page in view) and selected.
// A second month grid or pair of mini calendars on a page is only made when
// the user insists; the page's existing ones are selected while asking.
// Event elements and new events belong to the event list and are not made
// here.
class ElementCreation
{
public:
    // A point whose coordinates are no numbers: the part of the page in view.
    static constexpr QPointF InVisibleArea{std::numeric_limits<double>::quiet_NaN(),
                                           std::numeric_limits<double>::quiet_NaN()};

    explicit ElementCreation(CalendarDocument &document)
        : m_document(document)
    {
    }

    // The new element (for mini calendars, the first of the pair); null when
    // refused, or for a type made elsewhere. The page view takes the focus.
    // A picture element shows the picture of a file the user chooses when
    // the setting "pictureShowOpenPanel" is on (unless Option alone is held):
    // nothing when the choice is cancelled, an alert when the file holds no
    // picture. With the setting off it comes as an empty frame, and the
    // panels show the element's Background tab, where its picture is chosen.
    DisplayItem *addDisplayItemOfType(ElementType type, QPointF centre = InVisibleArea);
    // A picture element showing the picture of a file, or one pasted from
    // another program, at its own size (within the page), centred where
    // asked; one undo step, selected. Null when the picture does not read.
    DisplayItem *addPictureDisplayItemWithPath(const QString &path, QPointF centre = InVisibleArea);
    DisplayItem *addPictureDisplayItemWithImage(const QImage &image, QPointF centre = InVisibleArea);
    // A note holding text pasted from another program.
    DisplayItem *addNoteWithText(const QString &text, QPointF centre = InVisibleArea);
    // Asks the user about a second month grid or pair of mini calendars.
    bool shouldAddCalendarElementOfType(ElementType type);
    // The current page's elements of that kind; nothing for a kind the page
    // does not tell apart (see isElementOfType).
    std::optional<QList<DisplayItem *>> currentlyDisplayedElementsOfType(ElementType type) const;

private:
    DisplayItem *addChosenPicture(QPointF centre);
    DisplayItem *addBareElement(ElementType type, QPointF centre);
    DisplayItem *addFilledElement(ElementType type, QPointF centre, const std::function<void(DisplayItem &)> &fill);
    QList<DisplayItem *> makeElements(ElementType type, CalendarLayout &layout);
    QPointF centreInView(const CalendarLayout &layout, QPointF asked) const;
    void focusPageView();

    CalendarDocument &m_document;
};
