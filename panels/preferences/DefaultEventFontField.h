#pragma once

#include <QLineEdit>

// The field that shows the font new events get, as "name size", and sets it
// from the shared font dialog: selectEventFont() opens the dialog on it, and
// every font chosen there while the field is the dialog's client is stored
// in the user settings with the text shown.
class DefaultEventFontField : public QLineEdit
{
    Q_OBJECT
public:
    explicit DefaultEventFontField(QWidget *parent = nullptr);
    ~DefaultEventFontField() override;

    void selectEventFont();
    // The font the dialog chose: stored, with "name size" (whole points).
    void changeFont(const QFont &font);

    static QString displayNameForFont(const QFont &font);

private:
    void showSetting();
};
