#pragma once

#include "platform/strings/LocalizedString.h"

#include <QString>

// Texts of the template files, the browser's category rows and the
// template alerts.

// Template files: "<name>.orvanetemplate", the archive of one dictionary.
inline const QString OVTemplateFileType = QStringLiteral("orvanetemplate");
inline const QString OrvaneFiveTemplate = QStringLiteral("OrvaneFiveTemplate");
// Templates written by older programs are not offered.
inline const QString MinimumSupportedTemplateVersion = QStringLiteral("5.0d1");

// Keys a template file adds to the layout's dictionary.
inline const QString TemplateTitleKey = QStringLiteral("title");
inline const QString PreviewImageDataKey = QStringLiteral("previewImageData");
inline const QString PreviewImageKey = QStringLiteral("previewImage");
inline const QString TemplateIntervalKey = QStringLiteral("interval");
// The layout's page, width and height in points, so a listing can tell the
// templates of the user's paper without reading their layouts.
inline const QString TemplatePageSizeKey = QStringLiteral("pageSize");
inline const QString TemplateCustomKey = QStringLiteral("custom");
inline const QString TemplateCustomValue = QStringLiteral("custom");
inline const QString BlankTemplateKey = QStringLiteral("blankTemplate");
// A listed template's file, read whole only when the template is used.
inline const QString TemplateFilePathKey = QStringLiteral("templateFilePath");

// Category rows, and the keys they share with template entries.
inline const QString TemplateCategoryTitleKey = QStringLiteral("categoryTitle");
inline const QString TemplateCategoryTypeKey = QStringLiteral("categoryType");
inline const QString TemplateCategoryFilterKey = QStringLiteral("filter");
inline const QString TemplateCategoryIndexKey = QStringLiteral("index");
inline const QString TemplateCategoryVirtualTypeKey = QStringLiteral("virtual");
inline const QString SystemCategory = QStringLiteral("systemCategory");
inline const QString UserCategory = QStringLiteral("userCategory");
inline const QString SeparatorCategory = QStringLiteral("separatorCategory");
inline const QString NoneCategory = QStringLiteral("noneCategory");

// String-table keys.
inline const QString BlankString = QStringLiteral("Blank");
inline const QString NoneString = QStringLiteral("None");
inline const QString MonthlyLayoutTitle = QStringLiteral("MonthlyLayoutTitle");
inline const QString BlankMonthlyLayoutTitle = QStringLiteral("BlankMonthlyLayoutTitle");
inline const QString TemplateAllTemplatesFilterName = QStringLiteral("TemplateAllTemplatesFilterName");
inline const QString TemplateAllCustomTemplatesFilterName = QStringLiteral("TemplateAllCustomTemplatesFilterName");
inline const QString MismatchedTemplateSizeTitle = QStringLiteral("MismatchedTemplateSizeTitle");
inline const QString MismatchedTemplateSizeMsg = QStringLiteral("MismatchedTemplateSizeMsg");
inline const QString UseCalendarSize = QStringLiteral("UseCalendarSize");
inline const QString UseTemplateSize = QStringLiteral("UseTemplateSize");
inline const QString TemplateMissingEventAppearanceTitle = QStringLiteral("TemplateMissingEventAppearanceTitle");
inline const QString TemplateMissingEventAppearanceMsg = QStringLiteral("TemplateMissingEventAppearanceMsg");
inline const QString TemplateWithNameExistsAlertTitle = QStringLiteral("TemplateWithNameExistsAlertTitle");
inline const QString TemplateWithNameExistsAlertMsg = QStringLiteral("TemplateWithNameExistsAlertMsg");
inline const QString TemplateDamagedTitle = QStringLiteral("TemplateDamagedTitle");
inline const QString TemplateDamagedMsg = QStringLiteral("TemplateDamagedMsg");
inline const QString TemplateNotSavedTitle = QStringLiteral("TemplateNotSavedTitle");
inline const QString TemplateNotSavedMsg = QStringLiteral("TemplateNotSavedMsg");

