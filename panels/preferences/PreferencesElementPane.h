#pragma once

#include "panels/PanelActiveDocumentController.h"

#include <QWidget>

// The element preferences: locking elements that come from templates,
// arranging on all pages, the open panel of new pictures and the colour
// behind pages that are not opaque.
class PreferencesElementPane : public QWidget
{
    Q_OBJECT
public:
    explicit PreferencesElementPane(QWidget *parent = nullptr);
    ~PreferencesElementPane() override;

private:
    PanelActiveDocumentController m_noDocument;
};
