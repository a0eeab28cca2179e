#pragma once

#include "platform/bindings/BindingObservation.h"

#include <QWidget>

#include <memory>

class BoundValue;
class DisplayItem;
class FontFamilyPopUp;
class PanelActiveDocumentController;
class PanelTokenTextView;
class QMenu;
class QSpinBox;
class QToolButton;
enum class TextAlignment;

// The element pane's Title tab: the title of the selected elements with its
// date tokens (a pop-up inserts one), which show the values of the page the
// elements are on, its font and size, and its alignment.
// A font, size or alignment chosen goes to every selected element as one
// undo step. The alignment the titles share shows checked; none is checked
// when they differ or nothing is selected.
class ElementTitleTab : public QWidget
{
    Q_OBJECT
public:
    explicit ElementTitleTab(PanelActiveDocumentController &activeDocument, QWidget *parent = nullptr);
    ~ElementTitleTab() override;

    PanelTokenTextView *titleView() const { return m_title; }
    QToolButton *insertDateButton() const { return m_insertDate; }
    FontFamilyPopUp *fontPopUp() const { return m_font; }
    QSpinBox *sizeField() const { return m_size; }
    QToolButton *alignmentButton(TextAlignment alignment) const;

private:
    void showTitleLook();
    // The page's date when the selected elements share one, else the tokens'
    // sample texts.
    void showTokenDates();
    void showAlignment(const QList<DisplayItem *> &elements);
    void changeFont();
    void align(TextAlignment alignment);

    PanelActiveDocumentController &m_activeDocument;
    std::unique_ptr<BoundValue> m_titleValue;
    BindingObservation m_titleWatch;
    std::unique_ptr<BoundValue> m_currentPage;
    BindingObservation m_currentPageWatch;
    PanelTokenTextView *m_title;
    QMenu *m_editMenu;
    QToolButton *m_insertDate;
    FontFamilyPopUp *m_font;
    QSpinBox *m_size;
    QToolButton *m_alignments[4];
    bool m_showing = false;
};
