#pragma once

#include "platform/values/CalendarDate.h"

#include <QPointer>
#include <QString>
#include <QVariantMap>
#include <QWidget>

class CalendarDocument;
class CalendarLayout;

// Where a chosen template goes.
enum class TemplateTarget {
    // The current layout takes it, and the calendar the chosen dates, the
    // template's event looks and, when asked, the document's paper size.
    CurrentLayout,
    // A new layout takes it.
    NewLayout,
};

// Applies a template entry (see TemplateLibrary) to a document, as one
// named undo step. The whole template is checked first: a damaged one
// changes nothing and answers what is wrong. Elements come locked when the
// user setting "LockNewElementsFromTemplate" says so; the layout takes the
// template's title, unless it is the blank template.
class TemplateApplication
{
public:
    struct Dates
    {
        CalendarDate start;
        CalendarDate end;
    };

    TemplateApplication(CalendarDocument &document, QWidget *window = nullptr);

    // Answers the problem; empty when the template was applied.
    QString apply(const QVariantMap &entry, TemplateTarget target, const Dates &dates);

    // A layout not of the document's paper size may take it (asked; "Use
    // Calendar Size" is the default), with the paper's margins, the paper
    // turned the way the layout's page is (a landscape template stays
    // landscape). One of the paper's size turned the other way up is not
    // asked about: it prints on the paper turned.
    void setupSizeOfCurrentLayoutWhenNewFromTemplate(CalendarLayout &layout);

private:
    static QVariantMap layoutDictionary(const QVariantMap &entry);
    void takeEventAppearances(const QVariantMap &entry);

    CalendarDocument &m_document;
    QPointer<QWidget> m_window;
};
