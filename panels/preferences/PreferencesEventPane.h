#pragma once

#include "panels/PanelActiveDocumentController.h"

#include <QWidget>

class DefaultEventFontField;

// The event preferences: how new events look (font, text colour, colour,
// gradient) and whether they are all-day events.
class PreferencesEventPane : public QWidget
{
    Q_OBJECT
public:
    explicit PreferencesEventPane(QWidget *parent = nullptr);
    ~PreferencesEventPane() override;

    DefaultEventFontField *fontField() const { return m_font; }

private:
    PanelActiveDocumentController m_noDocument;
    DefaultEventFontField *m_font;
};
