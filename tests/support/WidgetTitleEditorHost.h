#pragma once

#include "elements/items/TitleEditorHost.h"
#include "elements/tokenviews/OVDateTokenTextView.h"

#include <QLineEdit>
#include <QTest>
#include <QVBoxLayout>
#include <QWidget>

// A plain window standing in for the page view: it owns one title editor,
// made on first use, shows the page at 1:1, and has a field beside the page
// that can take the keyboard away from the editor.
class WidgetTitleEditorHost : public TitleEditorHost
{
public:
    WidgetTitleEditorHost()
    {
        auto *layout = new QVBoxLayout(&window);
        layout->addWidget(page, 1);
        layout->addWidget(otherField);
        page->setFocusPolicy(Qt::StrongFocus);
        window.resize(400, 300);
        window.show();
        window.activateWindow();
        (void)QTest::qWaitForWindowActive(&window);
    }

    OVDateTokenTextView *titleFieldEditor(const TitleEditableObject &) override
    {
        if (!editor)
            editor = new OVDateTokenTextView(page);
        return editor;
    }
    QRect viewRectFromPageRect(const QRectF &pageRect) const override { return pageRect.toAlignedRect(); }
    QRectF pageRectFromViewRect(const QRect &viewRect) const override { return viewRect; }

    // Editors on the page that a person could still see.
    int visibleEditors() const
    {
        int count = 0;
        for (const OVDateTokenTextView *child : page->findChildren<OVDateTokenTextView *>())
            count += child->isVisible() ? 1 : 0;
        return count;
    }

    QWidget window;
    QWidget *page = new QWidget;
    QLineEdit *otherField = new QLineEdit;
    OVDateTokenTextView *editor = nullptr;
};
