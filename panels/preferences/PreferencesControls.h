#pragma once

#include <QList>
#include <QPair>
#include <QString>

#include <memory>

class BoundCheckBox;
class BoundColorWell;
class BoundPopUpButton;
class BoundValue;
class PanelActiveDocumentController;
class QFormLayout;
class QWidget;

// The preferences' controls, each bound to one user setting ("values." and
// the key) and named after it, added as a row of a pane's form.
std::unique_ptr<BoundValue> bindPreference(const QString &key);

BoundCheckBox *addPreferenceCheckBox(QFormLayout &form, const char *titleKey, const QString &key);
// Choices are a title key of "OVStrings" and the value it stands for.
BoundPopUpButton *addPreferencePopUp(QFormLayout &form, const char *labelKey, const QString &key,
                                     const QList<QPair<const char *, int>> &choices);
// Colour wells want a document's history for their steps: the preferences
// have none, so `noDocument` is a controller without one.
BoundColorWell *addPreferenceColorWell(QFormLayout &form, const char *labelKey, const QString &key,
                                       PanelActiveDocumentController &noDocument);
// A form as the panes lay them out.
QFormLayout *newPreferencesForm(QWidget *pane);
