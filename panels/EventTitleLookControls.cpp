/*
 * Shows the font and alignment that the selected titles share, and applies a new choice to all of
 * them. The bound titles serve only as a signal: when they change, showLook() reads the events
 * directly from the document. Choices go through changeFont() or align() into
 * changeEventsAsOneStep(), and both then call showLook() so the controls show what the events
 * really have. While showLook() fills the controls, m_showing keeps changeFont() from taking that
 * for a user's choice.
 */
#include "panels/EventTitleLookControls.h"

#include "document/CalendarDocument.h"
#include "model/Event.h"
#include "model/UndoActionNames.h"
#include "panels/PanelActiveDocumentController.h"
#include "panels/TitleAlignmentButtons.h"
#include "platform/bindings/BoundValue.h"
#include "platform/bindings/KeyPathLink.h"
#include "platform/bindings/ViewBinding.h"
#include "platform/strings/LocalizedString.h"
#include "platform/text/ParagraphStyle.h"
#include "platform/undo/UndoManager.h"

#include <QFontComboBox>
#include <QFormLayout>
#include <QLabel>
#include <QHBoxLayout>
#include <QScopedValueRollback>
#include <QSpinBox>
#include <QToolButton>

#include <optional>

namespace {

QList<Event *> selectedEventsOf(const PanelActiveDocumentController &controller)
{
    const CalendarDocument *document = controller.document();
    return document ? document->typedSelectedEvents() : QList<Event *>();
}

// One event alone is changed under its own name; the panel's step is named
// after the change whichever way the command went. A cancelled question
// leaves the group empty, and no step.
void changeEventsAsOneStep(PanelActiveDocumentController &controller, const char *actionNameKey,
                           const std::function<void(CalendarDocument &, const QList<ManagedObject *> &)> &change)
{
    CalendarDocument *document = controller.document();
    if (!document || document->selectedEvents().isEmpty())
        return;
    UndoManager *undo = controller.undoManager();
    // The controller may have no undo manager; the change is then made without a group. The begin
    // and end calls must stay paired, so nothing between them returns early.
    if (undo)
        undo->beginUndoGrouping();
    change(*document, document->selectedEvents());
    // Runs while the group is still open, so that any undo it registers belongs to this step.
    controller.processChanges();
    if (undo)
        undo->endUndoGroupingWithName(localizedUndoActionName(actionNameKey));
}

} // namespace

EventTitleLookControls::EventTitleLookControls(PanelActiveDocumentController &activeDocument, QWidget *parent)
    : QWidget(parent)
    , m_activeDocument(activeDocument)
    , m_titles(bindValue(KeyPathLink(&activeDocument),
                         QStringLiteral("selection.eventArrayController.selectedObjects.titleAttributedString")))
    , m_font(new QFontComboBox(this))
    , m_size(new QSpinBox(this))
{
    m_font->setObjectName(QStringLiteral("eventFont"));
    m_size->setObjectName(QStringLiteral("eventFontSize"));
    m_size->setRange(1, 512);
    connect(m_font, &QFontComboBox::activated, this, &EventTitleLookControls::changeFont);
    // Also emitted when the field merely loses focus, which is why changeFont() checks whether
    // anything differs.
    connect(m_size, &QSpinBox::editingFinished, this, &EventTitleLookControls::changeFont);

    auto *alignments = new QHBoxLayout;
    alignments->setContentsMargins(0, 0, 0, 0);
    // The table's order is the order of the buttons, and the same index leads to the button in
    // m_alignments, here and in the loops below.
    for (size_t i = 0; i < std::size(TitleAlignmentButtons); ++i) {
        auto *button = new QToolButton(this);
        button->setText(ovString(QLatin1String(TitleAlignmentButtons[i].titleKey)));
        button->setCheckable(true);
        connect(button, &QToolButton::clicked, this,
                [this, alignment = TitleAlignmentButtons[i].alignment] { align(alignment); });
        alignments->addWidget(button);
        m_alignments[i] = button;
    }
    alignments->addStretch();

    auto *form = new QFormLayout(this);
    form->setContentsMargins(0, 0, 0, 0);
    form->addRow(ovString(QStringLiteral("InspectorTitleFont")), m_font);
    form->addRow(ovString(QStringLiteral("InspectorTitleFontSize")), m_size);
    // The four buttons take the whole width, under their label.
    form->addRow(new QLabel(ovString(QStringLiteral("InspectorTitleAlignment")), this));
    form->addRow(alignments);

    // Comes last, as showLook() touches every control made above. The direct call fills them for
    // the first time.
    m_titlesWatch = m_titles->observe([this] { showLook(); });
    showLook();
}

EventTitleLookControls::~EventTitleLookControls() = default;

QToolButton *EventTitleLookControls::alignmentButton(TextAlignment alignment) const
{
    for (size_t i = 0; i < std::size(TitleAlignmentButtons); ++i) {
        if (TitleAlignmentButtons[i].alignment == alignment)
            return m_alignments[i];
    }
    // Reached for an alignment that has no button in the table.
    return nullptr;
}

// The font and alignment every selected title starts with; none shown where
// they differ.
void EventTitleLookControls::showLook()
{
    // Held until the function returns, since disabling a size field that has the focus makes it
    // emit editingFinished.
    const QScopedValueRollback showing(m_showing, true);
    const QList<Event *> events = selectedEventsOf(m_activeDocument);
    std::optional<QFont> font;
    std::optional<TextAlignment> alignment;
    bool fontsDiffer = false;
    bool alignmentsDiffer = false;
    for (const Event *event : events) {
        // An event without a font of its own is compared as if it had the default font.
        const QFont each = event->font().value_or(QFont());
        // Later events are compared with the first by family and point size only. Two titles in
        // one family at 12 points, one of them bold, count as the same.
        if (!font)
            font = each;
        else if (font->family() != each.family() || font->pointSizeF() != each.pointSizeF())
            fontsDiffer = true;
        const TextAlignment eachAlignment = shownAlignment(event->textAlignment());
        if (!alignment)
            alignment = eachAlignment;
        else if (*alignment != eachAlignment)
            alignmentsDiffer = true;
    }
    // The size is shown rounded to whole points, so 12.5 appears as 13. Where fonts differ or
    // nothing is selected, the index becomes -1 and the size text is blanked.
    if (font && !fontsDiffer) {
        m_font->setCurrentFont(*font);
        m_size->setValue(qRound(font->pointSizeF()));
    } else {
        m_font->setCurrentIndex(-1);
        m_size->clear();
    }
    for (size_t i = 0; i < std::size(TitleAlignmentButtons); ++i) {
        // With no event selected, alignment is empty and no button is checked. Checking in code
        // does not emit clicked, so align() is not called from here.
        m_alignments[i]->setChecked(alignment && !alignmentsDiffer && *alignment == TitleAlignmentButtons[i].alignment);
        m_alignments[i]->setEnabled(!events.isEmpty());
    }
    m_font->setEnabled(!events.isEmpty());
    m_size->setEnabled(!events.isEmpty());
}

void EventTitleLookControls::changeFont()
{
    // An index below 0 means no family is shown, so there is none to write.
    if (m_showing || m_font->currentIndex() < 0)
        return;
    const QList<Event *> events = selectedEventsOf(m_activeDocument);
    if (events.isEmpty())
        return;
    // The first title's font keeps its style in the new family and size.
    QFont font = events.first()->font().value_or(QFont());
    font.setFamily(m_font->currentFont().family());
    font.setPointSizeF(m_size->value());
    // Both sizes are rounded because the field holds whole points. A title at 12.4 shows 12, and
    // leaving the field untouched compares 12 with 12, so the 12.4 is kept and no undo step is
    // made. An event without its own font counts as different and is given one.
    const bool unchanged = std::all_of(events.begin(), events.end(), [&font](const Event *event) {
        const std::optional<QFont> own = event->font();
        return own && own->family() == font.family() && qRound(own->pointSizeF()) == qRound(font.pointSizeF());
    });
    if (!unchanged)
        changeEventsAsOneStep(m_activeDocument, "ChangeFontActionName",
                              [&font](CalendarDocument &document, const QList<ManagedObject *> &selected) {
                                  document.setFontOfEvents(font, selected);
                              });
    // Runs even when nothing was written, so the controls return to the events' own values.
    showLook();
}

void EventTitleLookControls::align(TextAlignment alignment)
{
    changeEventsAsOneStep(m_activeDocument, "ChangeTextAlignmentActionName",
                          [alignment](CalendarDocument &document, const QList<ManagedObject *> &selected) {
                              document.setTextAlignmentOfEvents(alignment, selected);
                          });
    // A click on a button already checked unchecks it, as the buttons are checkable one by one;
    // this checks it again if the titles still share that alignment.
    showLook();
}
