#pragma once

#include "platform/bindings/BindingObservation.h"

#include <QWidget>

#include <memory>

class BoundValue;
class PanelActiveDocumentController;
class QFontComboBox;
class QSpinBox;
class QToolButton;
enum class TextAlignment;

// The font, size and alignment of the selected events' titles. A choice goes
// through the document's event commands (the series question included) as one
// undo step named after the change, for every selected event.
class EventTitleLookControls : public QWidget
{
    Q_OBJECT
public:
    explicit EventTitleLookControls(PanelActiveDocumentController &activeDocument, QWidget *parent = nullptr);
    ~EventTitleLookControls() override;

    QFontComboBox *fontPopUp() const { return m_font; }
    QSpinBox *sizeField() const { return m_size; }
    QToolButton *alignmentButton(TextAlignment alignment) const;

private:
    void showLook();
    void changeFont();
    void align(TextAlignment alignment);

    PanelActiveDocumentController &m_activeDocument;
    std::unique_ptr<BoundValue> m_titles;
    BindingObservation m_titlesWatch;
    QFontComboBox *m_font;
    QSpinBox *m_size;
    QToolButton *m_alignments[4];
    bool m_showing = false;
};
