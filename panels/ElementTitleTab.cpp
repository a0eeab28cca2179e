/*
 * Edits the titles of the selected elements. The text goes through a binding between the token
 * view and m_titleValue; font, size and alignment are carried by hand. showTitleLook reads them
 * from the elements into the controls, while changeFont and align write them back through
 * changeEach and then show the result again. A change of the title value reruns showTitleLook; a
 * change of the current page reruns only showTokenDates. m_showing keeps the first of these from
 * being taken for user input.
 */
#include "panels/ElementTitleTab.h"

#include "document/CalendarDocument.h"
#include "elements/items/DisplayItem.h"
#include "elements/items/ElementTitle.h"
#include "elements/tokenviews/PanelTokenTextView.h"
#include "elements/tokenviews/TokenViewConstants.h"
#include "panels/PanelLayouts.h"
#include "panels/ElementBindings.h"
#include "panels/FontFamilyPopUp.h"
#include "panels/PanelActiveDocumentController.h"
#include "panels/TitleAlignmentButtons.h"
#include "platform/bindings/BoundValue.h"
#include "platform/bindings/KeyPathLink.h"
#include "platform/bindings/ViewBinding.h"
#include "platform/strings/LocalizedString.h"
#include "platform/text/FontFamilyName.h"
#include "platform/text/ParagraphStyle.h"
#include "platform/undo/UndoManager.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QMenu>
#include <QScopedValueRollback>
#include <QSpinBox>
#include <QToolButton>

#include <algorithm>
#include <optional>

namespace {

// Gives an empty list when no document is open, so callers have a single case to handle.
QList<DisplayItem *> selectedElements(const PanelActiveDocumentController &controller)
{
    return controller.document() ? controller.document()->selectedDisplayItems() : QList<DisplayItem *>();
}

// Runs `change` on every selected element as one undo step.
void changeEach(PanelActiveDocumentController &controller, const std::function<void(DisplayItem &)> &change)
{
    const QList<DisplayItem *> elements = selectedElements(controller);
    // Returns before the group is opened, so an empty selection leaves no empty undo step.
    if (elements.isEmpty())
        return;
    // Closes the group when the function ends, after the last element.
    const UndoManager::Grouping oneStep(controller.undoManager());
    for (DisplayItem *element : elements)
        change(*element);
}

} // namespace

ElementTitleTab::ElementTitleTab(PanelActiveDocumentController &activeDocument, QWidget *parent)
    : QWidget(parent)
    , m_activeDocument(activeDocument)
    , m_titleValue(bindSelectedElements(KeyPathLink(&activeDocument), QStringLiteral("titleAttributedString")))
    , m_title(new PanelTokenTextView(this))
    , m_insertDate(new QToolButton(this))
    , m_font(new FontFamilyPopUp(this))
    , m_size(new QSpinBox(this))
{
    m_title->setObjectName(QStringLiteral("title"));
    m_title->bind(InspectorTokenAttributedStringBinding, m_titleValue.get());
    m_title->setMinimumHeight(60);

    // The date items of the title's own editing menu, as they are given.
    m_editMenu = m_title->createContextMenu(QPoint());
    // The tab becomes the menu's parent and so deletes it. The flags are passed along because
    // setParent without them resets them, and the menu would become an embedded child instead of a
    // pop-up.
    m_editMenu->setParent(this, m_editMenu->windowFlags());
    m_insertDate->setText(ovString(QStringLiteral("InsertDateElement")));
    // Relies on the date submenu being the last entry of the editing menu; an entry added after it
    // would end up on this button.
    m_insertDate->setMenu(m_editMenu->actions().constLast()->menu());
    m_insertDate->setPopupMode(QToolButton::InstantPopup);
    m_insertDate->setObjectName(QStringLiteral("insertDate"));

    m_font->setObjectName(QStringLiteral("font"));
    m_size->setObjectName(QStringLiteral("fontSize"));
    m_size->setRange(1, 512);
    // activated comes only from a choice by the user, not from showTitleLook setting the family.
    connect(m_font, &QComboBox::activated, this, &ElementTitleTab::changeFont);
    // Waits for Return or loss of focus, so the "1" on the way to "12" is not applied.
    connect(m_size, &QSpinBox::editingFinished, this, &ElementTitleTab::changeFont);

    auto *alignments = new QHBoxLayout;
    // m_alignments runs parallel to TitleAlignmentButtons: alignmentButton and showAlignment find
    // a button by its index in that table.
    for (size_t i = 0; i < std::size(TitleAlignmentButtons); ++i) {
        auto *button = new QToolButton(this);
        button->setCheckable(true);
        button->setText(ovString(QLatin1String(TitleAlignmentButtons[i].titleKey)));
        // clicked, unlike toggled, isn't emitted by setChecked, so showAlignment can tick buttons
        // without changing any element.
        connect(button, &QToolButton::clicked, this,
                [this, alignment = TitleAlignmentButtons[i].alignment] { align(alignment); });
        alignments->addWidget(button);
        m_alignments[i] = button;
    }
    alignments->addStretch();

    QFormLayout *form = makePanelForm(this);
    form->addRow(m_title);
    form->addRow(QString(), m_insertDate);
    form->addRow(ovString(QStringLiteral("InspectorTitleFont")), m_font);
    form->addRow(ovString(QStringLiteral("InspectorTitleFontSize")), m_size);
    form->addRow(ovString(QStringLiteral("InspectorTitleAlignment")), alignments);

    m_titleWatch = m_titleValue->observe([this] { showTitleLook(); });
    m_currentPage = bindValue(KeyPathLink(&activeDocument), QStringLiteral("selection.calendar.currentLayout.currentPage"));
    m_currentPageWatch = m_currentPage->observe([this] { showTokenDates(); });
    // Fills the controls for the selection present at construction, once all of them exist.
    showTitleLook();
}

ElementTitleTab::~ElementTitleTab()
{
    // Members are destroyed before child widgets, so m_titleValue would be gone while m_title
    // still lived and was bound to it.
    m_title->unbind(InspectorTokenAttributedStringBinding);
}

// Null when the table has no button for this alignment.
QToolButton *ElementTitleTab::alignmentButton(TextAlignment alignment) const
{
    for (size_t i = 0; i < std::size(TitleAlignmentButtons); ++i) {
        if (TitleAlignmentButtons[i].alignment == alignment)
            return m_alignments[i];
    }
    return nullptr;
}

// The font every selected title starts with; none when they differ.
void ElementTitleTab::showTitleLook()
{
    const QScopedValueRollback showing(m_showing, true);
    const QList<DisplayItem *> elements = selectedElements(m_activeDocument);
    std::optional<QFont> common;
    bool differ = false;
    // Sizes are compared unrounded: 11.6 and 12 points count as different, though either alone
    // shows as 12. Families are compared by their plain names.
    for (const DisplayItem *element : elements) {
        const QFont font = element->titleFont();
        if (!common)
            common = font;
        else if (plainFontFamily(common->family()) != plainFontFamily(font.family())
                 || common->pointSizeF() != font.pointSizeF())
            differ = true;
    }
    const bool any = common && !differ;
    if (any) {
        m_font->setCurrentFamily(common->family());
        m_size->setValue(qRound(common->pointSizeF()));
    } else {
        // No family and no size text stand for differing fonts or an empty selection. The index -1
        // also makes changeFont return without writing.
        m_font->setCurrentIndex(-1);
        m_size->clear();
    }
    // Differing fonts leave the controls enabled, so a common one can still be chosen.
    for (QWidget *control : {static_cast<QWidget *>(m_font), static_cast<QWidget *>(m_size)})
        control->setEnabled(!elements.isEmpty());
    showAlignment(elements);
    showTokenDates();
}

// Gives the token view the dates to show in its tokens. They come from the first element, and only
// if all selected elements share its title date and calendar; otherwise the parameters are empty.
void ElementTitleTab::showTokenDates()
{
    const QList<DisplayItem *> elements = selectedElements(m_activeDocument);
    if (elements.isEmpty()) {
        m_title->setTokenParams({});
        return;
    }
    const DisplayItem *first = elements.constFirst();
    const bool onePage = std::all_of(elements.cbegin(), elements.cend(), [first](const DisplayItem *element) {
        return element->titleCalendarDate() == first->titleCalendarDate() && element->calendar() == first->calendar();
    });
    m_title->setTokenParams(onePage ? ElementTitle::tokenParams(*first) : QVariantMap());
}

void ElementTitleTab::showAlignment(const QList<DisplayItem *> &elements)
{
    // Compares alignments as the buttons show them, so two that shownAlignment maps to the same
    // button count as equal.
    const auto shown = [](const DisplayItem *element) { return shownAlignment(ElementTitle::alignment(*element)); };
    std::optional<TextAlignment> common;
    if (!elements.isEmpty()) {
        common = shown(elements.constFirst());
        if (std::any_of(elements.cbegin(), elements.cend(),
                        [&](const DisplayItem *element) { return shown(element) != *common; }))
            common.reset();
    }
    for (size_t i = 0; i < std::size(TitleAlignmentButtons); ++i) {
        m_alignments[i]->setEnabled(!elements.isEmpty());
        // An empty `common` equals no alignment, so every button is unchecked for a mixed or empty
        // selection.
        m_alignments[i]->setChecked(common == TitleAlignmentButtons[i].alignment);
    }
}

void ElementTitleTab::changeFont()
{
    // Ignores signals raised while the controls are being filled, and does nothing while no family
    // is chosen.
    if (m_showing || m_font->currentIndex() < 0)
        return;
    const QString family = m_font->currentText();
    const int size = m_size->value();
    changeEach(m_activeDocument, [&](DisplayItem &element) {
        // Starts from the element's own font, so traits other than family and size, such as bold,
        // are kept.
        QFont font = element.titleFont();
        // Leaving the size field reports an edit even if nothing was typed. A title of 11.6 points
        // shows as 12 and matches here, so it isn't rounded to 12 in passing.
        if (plainFontFamily(font.family()) == family && qRound(font.pointSizeF()) == size)
            return;
        font.setFamily(family);
        font.setPointSizeF(size);
        element.setTitleFont(font);
    });
    // Reads the fonts back, so the controls show what the elements now have.
    showTitleLook();
}

void ElementTitleTab::align(TextAlignment alignment)
{
    changeEach(m_activeDocument, [alignment](DisplayItem &element) { element.setTextAlignment(alignment); });
    // A click on the checked button unchecks it, though nothing changed.
    showAlignment(selectedElements(m_activeDocument));
}
