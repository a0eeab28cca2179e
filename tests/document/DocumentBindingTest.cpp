/*
 * Binds key paths that begin at the document and checks that reading and writing follow the
 * objects along the path when these change. One test replaces the current layout, the other
 * changes the selection seen through a SelectionController linked to the document.
 */
#include "LayoutFixture.h"

#include "platform/bindings/BindingMarker.h"
#include "platform/bindings/SelectionController.h"
#include "platform/bindings/ViewBinding.h"

// Paths from the document the way the window and the panels bind them.
using DocumentBindingTest = LayoutTest;

TEST_F(DocumentBindingTest, TheCurrentLayoutIsFollowedWhenAnotherBecomesCurrent)
{
    const auto width = bindValue(KeyPathLink(&document), QStringLiteral("calendar.currentLayout.width"));
    EXPECT_EQ(width->value(), layout->width());
    auto *other = context()->insertNewObject<CalendarLayout>(QStringLiteral("CalendarLayout"));
    calendar->addLayoutsObject(other);
    // Set before this layout becomes current, so the binding has to pick up 300 from the switch
    // itself and not from a later change of width.
    other->setWidth(300);
    calendar->setCurrentLayout(other);
    EXPECT_EQ(width->value(), 300.0);
    width->setValue(320.0);
    EXPECT_EQ(other->width(), 320);
}

TEST_F(DocumentBindingTest, TheSelectedElementsAreReachedThroughTheActiveDocument)
{
    DisplayItem *first = newElement();
    DisplayItem *second = newElement();
    // Moved so that the two x values differ, which the MultipleValues marker below depends on.
    second->setX(200);
    SelectionController activeDocument;
    activeDocument.setContentLinks({KeyPathLink(&document)});
    const auto x = bindValue(KeyPathLink(&activeDocument), QStringLiteral("selection.displayItemArrayController.selection.x"));
    EXPECT_TRUE(isBindingMarker(x->value(), BindingMarker::NoSelection));

    document.setSelectedDisplayItems({first});
    EXPECT_EQ(x->value(), QVariant(first->x()));
    document.setSelectedDisplayItems({first, second});
    EXPECT_TRUE(isBindingMarker(x->value(), BindingMarker::MultipleValues));
    // One write through the binding reaches both selected elements.
    x->setValue(50.0);
    EXPECT_EQ(first->x(), 50);
    EXPECT_EQ(second->x(), 50);
}
