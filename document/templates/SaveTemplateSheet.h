#pragma once

#include <QDialog>

class QComboBox;
class QLineEdit;

// The sheet that asks for a template's name and category, modal to its
// window only. The name loses, as it is typed, a leading dot and every
// character a file name cannot hold on some system (\ / : * ? " < > |),
// with one beep per edit that lost any.
class SaveTemplateSheet : public QDialog
{
    Q_OBJECT
public:
    // Up to this many categories show at once when the list opens.
    static constexpr int VisibleCategories = 5;

    explicit SaveTemplateSheet(QWidget *window);

    QLineEdit *templateNameField() const { return m_templateNameField; }
    QComboBox *categoryComboBox() const { return m_categoryComboBox; }
    void setCategories(const QStringList &categories);

    // `text` without what a template name cannot hold; `removed` tells whether anything went.
    static QString legalTemplateName(const QString &text, bool *removed);

Q_SIGNALS:
    void beeped();

private:
    void controlTextDidChange(const QString &text);

    QLineEdit *m_templateNameField;
    QComboBox *m_categoryComboBox;
};
