#pragma once

#include <QWidget>

class BoundPopUpButton;
class BoundTextField;
class QLabel;

// The general preferences: the first month and the number of months of a
// new calendar, with the dates they give this year as examples, and what
// happens at launch, the display unit and the page and paper settings.
class PreferencesGeneralPane : public QWidget
{
    Q_OBJECT
public:
    explicit PreferencesGeneralPane(QWidget *parent = nullptr);
    ~PreferencesGeneralPane() override;

    // The month pop-up's items take the preferred month names.
    void buildStartMonthPopUp();
    void updateStartAndEndMonthExamples();

    BoundPopUpButton *startMonthPopUp() const { return m_startMonth; }
    BoundTextField *monthCountField() const { return m_monthCount; }
    QLabel *startExampleField() const { return m_startExample; }
    QLabel *endExampleField() const { return m_endExample; }

private:
    BoundPopUpButton *m_startMonth;
    BoundTextField *m_monthCount;
    QLabel *m_startExample;
    QLabel *m_endExample;
};
