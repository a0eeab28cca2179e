#pragma once

#include <QImage>
#include <QList>
#include <QPointer>
#include <QString>
#include <QVariantMap>
#include <QWidget>

class CalendarLayout;
class ManagedObject;

// Turning a layout into a template file in the user's template folder.
class TemplateSaving
{
public:
    // The longest side of a preview, in points.
    static constexpr double PreviewExtent = 120;

    enum class Outcome {
        Saved,
        // The user would not overwrite a template of that name: ask again.
        NotOverwritten,
        // Reported to the user; nothing was written.
        Failed,
    };

    // The layout's template dictionary. The event looks are the document's
    // unless it lacks one of them or `preferSelected` (Command held); then
    // the looks of the selected events are used when there are any.
    static QVariantMap templateDictionary(const CalendarLayout &layout, const QList<ManagedObject *> &selectedEvents,
                                          bool preferSelected);
    // The looks of the first timed and the first all-day event of `events`,
    // archived under "timedEventAppearanceData" and "allDayEventAppearanceData";
    // empty when there are neither.
    static QVariantMap selectedEventAppearances(const QList<ManagedObject *> &events);
    // Whether the dictionary carries neither event look.
    static bool lacksEventAppearances(const QVariantMap &dictionary);
    // Asks whether to save without event looks; false when the user cancels.
    static bool confirmWithoutEventAppearances(QWidget *window);

    // The page as the preview shows it: its longer side at most PreviewExtent.
    static QImage previewImage(CalendarLayout &layout);

    TemplateSaving(CalendarLayout &layout, QWidget *window = nullptr);

    // Writes "<name>.orvanetemplate" into the category's folder of the
    // user's template folder (made when missing), asking before it replaces a
    // template of that name. The name and each part of the category are
    // made into safe file-name components; an empty category is "None".
    Outcome save(QVariantMap dictionary, const QString &name, const QString &category);

    // Where the last save went (or would have gone).
    QString path() const { return m_path; }

private:
    void reportFailure(const QString &problem) const;

    CalendarLayout &m_layout;
    QPointer<QWidget> m_window;
    QString m_path;
};
