#pragma once

#include <QString>

// The names and keys of the in-house widgets, each holding its own text.

// Toolbar descriptions: the file's own keys, the keys of an item dictionary,
// and the words its texts are looked up under.
inline const QString ToolbarIdentifierKey = QStringLiteral("toolbarIdentifier");
inline const QString AllowedItemIdentifiersKey = QStringLiteral("allowedItemIdentifiers");
inline const QString DefaultItemIdentifiersKey = QStringLiteral("defaultItemIdentifiers");
inline const QString SelectableItemIdentifiersKey = QStringLiteral("selectableItemIdentifiers");
inline const QString AllowsUserCustomizationKey = QStringLiteral("allowsUserCustomization");
inline const QString ShowsBaselineSeparatorKey = QStringLiteral("showsBaselineSeparator");
inline const QString AutosavesConfigurationKey = QStringLiteral("autosavesConfiguration");
inline const QString ItemsKey = QStringLiteral("items");
inline const QString ItemTagKey = QStringLiteral("tag");
inline const QString ItemEnabledKey = QStringLiteral("enabled");
inline const QString ItemMinWidthKey = QStringLiteral("minWidth");
inline const QString ItemMinHeightKey = QStringLiteral("minHeight");
inline const QString ItemMaxWidthKey = QStringLiteral("maxWidth");
inline const QString ItemMaxHeightKey = QStringLiteral("maxHeight");
inline const QString ItemAutoValidatesKey = QStringLiteral("autoValidates");
inline const QString ItemVisibilityPriorityKey = QStringLiteral("visibilityPriority");
inline const QString ItemImageNameKey = QStringLiteral("imageName");
inline const QString ItemActionKey = QStringLiteral("action");
inline const QString LabelItemProperty = QStringLiteral("label");
inline const QString PaletteLabelItemProperty = QStringLiteral("paletteLabel");
inline const QString ToolTipItemProperty = QStringLiteral("toolTip");

// The toolbar descriptions the windows are built from, and their file type.
inline const QString CalendarDocumentToolbar = QStringLiteral("CalendarDocumentToolbar");
inline const QString PreferencesToolbar = QStringLiteral("PreferencesToolbar");
inline const QString ToolbarDescriptionType = QStringLiteral("plist");

// How a description names the standard items, and the identifiers the
// toolbar itself gives them.
inline const QString SystemSeparatorItemIdentifier = QStringLiteral("SystemSeparatorItemIdentifier");
inline const QString SystemSpaceItemIdentifier = QStringLiteral("SystemSpaceItemIdentifier");
inline const QString SystemFlexibleSpaceItemIdentifier = QStringLiteral("SystemFlexibleSpaceItemIdentifier");
inline const QString SystemShowColorsItemIdentifier = QStringLiteral("SystemShowColorsItemIdentifier");
inline const QString SystemShowFontsItemIdentifier = QStringLiteral("SystemShowFontsItemIdentifier");
inline const QString SystemCustomizeToolbarItemIdentifier = QStringLiteral("SystemCustomizeToolbarItemIdentifier");
inline const QString SystemPrintItemIdentifier = QStringLiteral("SystemPrintItemIdentifier");
inline const QString NSToolbarSeparatorItemIdentifier = QStringLiteral("NSToolbarSeparatorItemIdentifier");
inline const QString NSToolbarSpaceItemIdentifier = QStringLiteral("NSToolbarSpaceItemIdentifier");
inline const QString NSToolbarFlexibleSpaceItemIdentifier = QStringLiteral("NSToolbarFlexibleSpaceItemIdentifier");
inline const QString NSToolbarShowColorsItemIdentifier = QStringLiteral("NSToolbarShowColorsItemIdentifier");
inline const QString NSToolbarShowFontsItemIdentifier = QStringLiteral("NSToolbarShowFontsItemIdentifier");
inline const QString NSToolbarCustomizeToolbarItemIdentifier = QStringLiteral("NSToolbarCustomizeToolbarItemIdentifier");
inline const QString NSToolbarPrintItemIdentifier = QStringLiteral("NSToolbarPrintItemIdentifier");

// The texts of the standard items, in the widgets' own string table.
inline const QString KWToolbarStandardItems = QStringLiteral("KWToolbarStandardItems");

// The actions the standard items send.
inline const QString OrderFrontColorPanelAction = QStringLiteral("orderFrontColorPanel:");
inline const QString OrderFrontFontPanelAction = QStringLiteral("orderFrontFontPanel:");
inline const QString PrintDocumentAction = QStringLiteral("printDocument:");
inline const QString RunToolbarCustomizationPaletteAction = QStringLiteral("runToolbarCustomizationPalette:");

// End-cap pictures: the piece and variant parts of their names.
inline const QString LeftCapSuffix = QStringLiteral("_leftcap");
inline const QString MiddleCapSuffix = QStringLiteral("_middlecap");
inline const QString RightCapSuffix = QStringLiteral("_rightcap");

// The icon grid: its items' binding, the notice of a double-clicked item,
// and the keys of an item's dictionary.
inline const QString KWGridItemsArrayBinding = QStringLiteral("itemsArray");
inline const QString KWGridViewItemDoubleClickedNotification = QStringLiteral("KWGridViewItemDoubleClicked");
inline const QString KWGridItemTitleKey = QStringLiteral("title");
inline const QString KWGridItemPreviewImageKey = QStringLiteral("previewImage");
inline const QString KWGridItemPreviewImageDataKey = QStringLiteral("previewImageData");
inline const QString KWGridItemInternalKey = QStringLiteral("internal");

// Split views.
// The split view's class name; also the start of the user-settings key of
// a saved state: this text, the autosave name and "H" or "V" for the view's
// orientation, separated by blanks.
inline const QString YMSplitViewClassName = QStringLiteral("YMSplitView");
inline const QString YMSplitViewHorizontalMark = QStringLiteral("H");
inline const QString YMSplitViewVerticalMark = QStringLiteral("V");
// The archived form of panes and split views.
inline const QString YMSplitClassKey = QStringLiteral("class");
inline const QString YMSplitFrameKey = QStringLiteral("frame");
inline const QString YMSplitHiddenKey = QStringLiteral("hidden");
inline const QString YMSplitSubviewsKey = QStringLiteral("subviews");
inline const QString YMSplitIdentifierKey = QStringLiteral("identifier");
inline const QString YMSplitTagKey = QStringLiteral("tag");
inline const QString YMSplitMinDimensionKey = QStringLiteral("minDimension");
inline const QString YMSplitMaxDimensionKey = QStringLiteral("maxDimension");
inline const QString YMSplitFractionKey = QStringLiteral("fraction");
inline const QString YMSplitCanCollapseKey = QStringLiteral("canCollapse");
inline const QString YMSplitAutosaveNameKey = QStringLiteral("autosaveName");
inline const QString YMSplitDividerKey = QStringLiteral("divider");
inline const QString YMSplitBackgroundKey = QStringLiteral("background");
inline const QString YMSplitDividerThicknessKey = QStringLiteral("dividerThickness");
inline const QString YMSplitIsHorizontalKey = QStringLiteral("isHorizontal");
inline const QString YMSplitIsCoupledKey = QStringLiteral("isCoupled");
inline const QString YMSplitSubviewClassName = QStringLiteral("YMSplitSubview");
inline const QString OVSplitViewClassName = QStringLiteral("OVSplitView");
