#include "document/LayoutFixture.h"

#include "panels/BoundCheckBox.h"
#include "panels/BoundTextField.h"
#include "panels/EventDisplayTab.h"
#include "panels/PanelActiveDocumentController.h"

#include <QTest>

namespace {

// Two selected events; the event pane's Display and Picture tabs write each
// look attribute to both as one named step.
class EventDisplayTabTest : public LayoutTest
{
protected:
    EventDisplayTabTest()
    {
        first = newEvent(QStringLiteral("Dentist"), CalendarDate(2008, 3, 10));
        second = newEvent(QStringLiteral("Party"), CalendarDate(2008, 3, 12));
        controller.setDocument(&document);
        document.setSelectedEvents({first, second});
        settle();
    }

    CalendarEvent *first = nullptr;
    CalendarEvent *second = nullptr;
    PanelActiveDocumentController controller;
};

TEST_F(EventDisplayTabTest, EachControlWritesBothEventsAsOneNamedStep)
{
    EventDisplayTab display(controller);
    EventImageTab picture(controller);
    const struct
    {
        const char *name;
        std::function<void()> edit;
        std::function<QVariant(const Event &)> read;
        QString undoName;
    } cases[] = {
        {"shadow", [&] { QTest::mouseClick(display.shadowBox(), Qt::LeftButton); },
         [](const Event &event) { return QVariant(event.shadowEnabled()); }, QStringLiteral("Show or Hide Event Shadow")},
        {"blur",
         [&] {
             display.shadowBlurField()->setText(QStringLiteral("6 pt"));
             QTest::keyClick(display.shadowBlurField(), Qt::Key_Return);
         },
         [](const Event &event) { return QVariant(event.shadowBlur()); }, QStringLiteral("Change Event Shadow Blur")},
        {"picture width",
         [&] {
             auto *field = picture.findChild<BoundTextField *>(QStringLiteral("imageWidth"));
             field->setText(QStringLiteral("40 pt"));
             QTest::keyClick(field, Qt::Key_Return);
         },
         [](const Event &event) { return QVariant(event.imageWidth()); }, QStringLiteral("Change Event Picture Width")},
    };
    for (const auto &[name, edit, read, undoName] : cases) {
        SCOPED_TRACE(name);
        const QVariant before = read(*first);
        edit();
        EventLoopTurn::finish();
        EXPECT_NE(read(*first), before);
        EXPECT_EQ(read(*second), read(*first));
        EXPECT_EQ(undo()->undoActionName(), undoName);
        undo()->undo();
        EventLoopTurn::finish();
        EXPECT_EQ(read(*first), before);
        EXPECT_EQ(read(*second), before);
        EXPECT_FALSE(undo()->canUndo());
    }
}

} // namespace
