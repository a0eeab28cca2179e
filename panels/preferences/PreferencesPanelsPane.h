#pragma once

#include <QWidget>

// The inspector preferences: whether the inspectors show, follow the
// selection, show help and titles, and fade over sheets, and how far.
class PreferencesPanelsPane : public QWidget
{
    Q_OBJECT
public:
    explicit PreferencesPanelsPane(QWidget *parent = nullptr);
    ~PreferencesPanelsPane() override;
};
