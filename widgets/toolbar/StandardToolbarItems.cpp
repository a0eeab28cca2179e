/*
 * Makes the toolbar items that need no description: separator, spaces and a few commands, and
 * lists which pseudo-identifiers stand for them. Spaces and the separator are items around a bare
 * widget, while commands are plain items filled from a table. The factory compares with the
 * replacement identifiers only, so pseudo-identifiers have to be replaced before it is called.
 */
#include "widgets/toolbar/StandardToolbarItems.h"

#include "platform/strings/LocalizedString.h"
#include "widgets/WidgetsConstants.h"
#include "widgets/images/NamedImages.h"
#include "widgets/toolbar/KWToolbarItem.h"

#include <QFrame>
#include <QIcon>
#include <QPixmap>

namespace {

// The width of a fixed space, as wide as a regular item's picture.
constexpr int SpaceItemWidth = 32;

// One row per command: the identifier to match, the action its item sends and two sources for its
// icon.
struct CommandItem
{
    QString identifier;
    QString action;
    // Our own picture, and the desktop theme's should it be missing.
    const char *pictureName;
    const char *themeIcon;
};

const QList<CommandItem> &commandItems()
{
    // Built on the first call and kept, so the returned reference stays valid for later callers.
    static const QList<CommandItem> items{
        {NSToolbarShowColorsItemIdentifier, OrderFrontColorPanelAction, "ShowColors", "color-management"},
        {NSToolbarShowFontsItemIdentifier, OrderFrontFontPanelAction, "ShowFonts", "preferences-desktop-font"},
        {NSToolbarCustomizeToolbarItemIdentifier, RunToolbarCustomizationPaletteAction, "", "configure-toolbars"},
        {NSToolbarPrintItemIdentifier, PrintDocumentAction, "Print", "document-print"},
    };
    return items;
}

QString standardText(const QString &identifier, const QString &property)
{
    // The key joins identifier and property with an underscore, the same pattern a toolbar's own
    // string table uses, but looked up in the table shared by the standard items.
    return localizedString(QStringLiteral("%1_%2").arg(identifier, property), KWToolbarStandardItems);
}

KWToolbarItem *makeViewItem(const QString &identifier, QWidget *view, QObject *parent)
{
    auto *item = new KWToolbarItem(identifier, parent);
    // The view is created without a parent; the item takes ownership of it here and deletes it
    // with itself.
    item->setView(view);
    return item;
}

} // namespace

const QList<QPair<QString, QString>> &builtInIdentifierReplacements()
{
    // Each pair runs from pseudo-identifier to replacement, and isBuiltInPseudoIdentifier matches
    // on the first half. A new standard item needs a pair here and a case in
    // makeStandardToolbarItem.
    static const QList<QPair<QString, QString>> replacements{
        {SystemSeparatorItemIdentifier, NSToolbarSeparatorItemIdentifier},
        {SystemSpaceItemIdentifier, NSToolbarSpaceItemIdentifier},
        {SystemFlexibleSpaceItemIdentifier, NSToolbarFlexibleSpaceItemIdentifier},
        {SystemShowColorsItemIdentifier, NSToolbarShowColorsItemIdentifier},
        {SystemShowFontsItemIdentifier, NSToolbarShowFontsItemIdentifier},
        {SystemCustomizeToolbarItemIdentifier, NSToolbarCustomizeToolbarItemIdentifier},
        {SystemPrintItemIdentifier, NSToolbarPrintItemIdentifier},
    };
    return replacements;
}

bool isBuiltInPseudoIdentifier(const QString &identifier)
{
    for (const auto &replacement : builtInIdentifierReplacements()) {
        if (replacement.first == identifier)
            return true;
    }
    return false;
}

KWToolbarItem *makeStandardToolbarItem(const QString &identifier, QObject *parent)
{
    if (identifier == NSToolbarSeparatorItemIdentifier) {
        auto *line = new QFrame;
        line->setFrameShape(QFrame::VLine);
        line->setFrameShadow(QFrame::Sunken);
        return makeViewItem(identifier, line, parent);
    }
    if (identifier == NSToolbarSpaceItemIdentifier) {
        auto *space = new QWidget;
        // Only the width is fixed; the height is left to the toolbar's layout.
        space->setFixedWidth(SpaceItemWidth);
        return makeViewItem(identifier, space, parent);
    }
    if (identifier == NSToolbarFlexibleSpaceItemIdentifier) {
        auto *space = new QWidget;
        // The expanding policy lets this widget take up spare width, which pushes the items after
        // it along.
        space->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
        return makeViewItem(identifier, space, parent);
    }
    for (const CommandItem &command : commandItems()) {
        if (command.identifier != identifier)
            continue;
        auto *item = new KWToolbarItem(identifier, parent);
        item->setLabel(standardText(identifier, LabelItemProperty));
        item->setPaletteLabel(standardText(identifier, PaletteLabelItemProperty));
        item->setToolTip(standardText(identifier, ToolTipItemProperty));
        // The theme's icon is used only when our own picture comes back null. The icon is set
        // directly rather than through setImage, so image() stays null for these items.
        const QImage picture = NamedImages::image(QLatin1String(command.pictureName));
        item->setIcon(picture.isNull() ? QIcon::fromTheme(QLatin1String(command.themeIcon))
                                       : QIcon(QPixmap::fromImage(picture)));
        item->setActionName(command.action);
        return item;
    }
    // Null means the identifier is not a standard one, and nothing has been allocated by then.
    return nullptr;
}
