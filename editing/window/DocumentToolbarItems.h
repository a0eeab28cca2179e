#pragma once

#include "platform/notify/NotificationObserver.h"
#include "widgets/toolbar/KWToolbarDelegate.h"

#include "document/commands/ElementType.h"

#include <QAbstractButton>
#include <QPointer>

#include <functional>

class CalendarDocument;
class QWidget;

// The document window's say in its toolbar: the element pull-down, which
// adds a kind of element to the page, and the layouts pop-up, which the
// document's layouts list keeps, and the search field over the event list.
class DocumentToolbarItems : public KWToolbarDelegate
{
public:
    // `search` gets the search field's text as it is typed.
    DocumentToolbarItems(CalendarDocument &document, QWidget &window, std::function<void(const QString &)> search);

    void adjustToolbarAllowedItemIdentifiers(QStringList &identifiers, KWToolbar &toolbar) override;
    void adjustToolbarDefaultItemIdentifiers(QStringList &identifiers, KWToolbar &toolbar) override;
    KWToolbarItem *toolbarItemForItemIdentifierFinishSetup(KWToolbar &toolbar, const QString &identifier,
                                                           ToolbarItemUse use, bool *finishSetup) override;
    // The standard font and colour items toggle their panels.
    void willAddToolbarItem(KWToolbarItem &item, KWToolbar &toolbar) override;

    // The layouts pop-up names the current layout.
    void showCurrentLayout();
    // What the add-element pull-down's items do; by default they make the
    // element through the document's ElementCreation.
    void setElementAdder(std::function<void(ElementType)> adder) { m_addElement = std::move(adder); }

private:
    KWToolbarItem *addElementItem(KWToolbar &toolbar, const QString &identifier);
    KWToolbarItem *layoutsItem(KWToolbar &toolbar, const QString &identifier);
    KWToolbarItem *searchItem(KWToolbar &toolbar, const QString &identifier);

    CalendarDocument &m_document;
    QWidget &m_window;
    std::function<void(const QString &)> m_search;
    QPointer<QAbstractButton> m_layoutsButton;
    std::function<void(ElementType)> m_addElement;
    NotificationObserver m_titleObserver;
};
