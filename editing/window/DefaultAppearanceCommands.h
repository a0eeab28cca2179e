#pragma once

#include "model/CalendarDocumentServices.h"
#include "platform/commands/CommandTable.h"

#include <QList>

#include <functional>
#include <optional>

class CalendarDocument;
class DisplayItemController;
class ManagedObject;
class QWidget;

// The Edit menu's three commands on default looks, for the selected item:
// make its look the default for new items of its kind, reset that default,
// and give the selected items the default look again. Making or resetting a
// default asks whether it holds for this document only or for new documents
// too; the menu titles name the kind of the selection.
//
// The items are those of the view with the keyboard: on the page the
// selected elements, or the events selected in the last selected grid when
// there are any; in the event list its selected events.
class DefaultAppearanceCommands : public CommandResponder
{
public:
    enum class Focus {
        Page,
        EventList,
        Other,
    };
    // The six kinds with a default look; None for the others.
    enum class Kind {
        TimedEvent,
        AllDayEvent,
        MonthGrid,
        MiniCalendar,
        Note,
        Picture,
        None,
    };
    struct Items
    {
        QList<ManagedObject *> objects;
        bool events = false;
    };

    DefaultAppearanceCommands(CalendarDocument &document, DisplayItemController &elements,
                              std::function<Focus()> focus, QWidget &window);
    const CommandTable &commands() const override { return m_table; }

    Items selectedItemsForSettingDefaultElementAppearance() const;
    static Kind kindOf(const ManagedObject &item);

private:
    // The kind of the one item the default commands act on; none otherwise.
    std::optional<Kind> singleKind() const;
    CommandState validateSetDefault() const;
    CommandState validateResetDefault() const;
    CommandState validateSetToDefault() const;
    void setDefaultElementAppearance();
    void resetDefaultElementAppearance();
    void setElementToDefaultAppearance();
    void storeDefault(Kind kind, const QByteArray &data, AppearanceDefaultScope scope);

    CalendarDocument &m_document;
    DisplayItemController &m_elements;
    std::function<Focus()> m_focus;
    QWidget &m_window;
    CommandTable m_table;
};
