#include "DisplayItemFixture.h"

#include "platform/bindings/BindingMarker.h"
#include "platform/bindings/SelectionController.h"
#include "platform/bindings/ViewBinding.h"

#include <QColor>

namespace {

// Two elements bound as the element pane binds the page's selection.
class ElementBindingTest : public DisplayItemTest
{
protected:
    ElementBindingTest()
    {
        other = newItem();
        other->setWidth(60);
        settle();
        selection.setContent({item, other});
    }

    std::string bothSnapshots() const { return snapshot(*item) + "\n--\n" + snapshot(*other); }

    DisplayItem *other = nullptr;
    SelectionController selection;
};

} // namespace

TEST_F(ElementBindingTest, AWriteOverAMixedSelectionIsOneStepNamedAsTheSetterNamesIt)
{
    const auto width = bindValue(KeyPathLink(&selection), QStringLiteral("selection.width"));
    ASSERT_TRUE(isBindingMarker(width->value(), BindingMarker::MultipleValues));
    const std::string before = bothSnapshots();
    width->setValue(80.0);
    EXPECT_EQ(item->width(), 80);
    EXPECT_EQ(other->width(), 80);
    EXPECT_EQ(width->value(), QVariant(80.0f));
    ::expectOneUndoStep(undoManager, [this] { return bothSnapshots(); }, before, "DisplayItemWidthActionName");
}

TEST_F(ElementBindingTest, WritesGoThroughTheRowsSetterWithItsValidation)
{
    const struct
    {
        const char *key;
        QVariant written;
        QVariant read;
        const char *actionNameKey;
    } cases[] = {
        {"alpha", 0.4567, 0.46f, "DisplayItemAlphaActionName"},
        {"width", 0.4, 1.0f, "DisplayItemWidthActionName"},
        {"locked", true, true, "ChangeLockActionName"},
        {"fillColor", QColor(Qt::red), QColor(Qt::red), "DisplayItemFillColorActionName"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.key);
        settle();
        const std::string before = bothSnapshots();
        const auto bound = bindValue(KeyPathLink(&selection), QStringLiteral("selection.") + QLatin1String(c.key));
        bound->setValue(c.written);
        EXPECT_EQ(bound->value(), c.read);
        ::expectOneUndoStep(undoManager, [this] { return bothSnapshots(); }, before, c.actionNameKey);
    }

    settle();
    const std::string before = bothSnapshots();
    bindValue(KeyPathLink(&selection), QStringLiteral("selection.width"))->setValue(QStringLiteral("wide"));
    EventLoopTurn::finish();
    EXPECT_EQ(bothSnapshots(), before) << "a value of the wrong kind is refused";
    EXPECT_FALSE(undoManager.canUndo());
}
