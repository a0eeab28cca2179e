#pragma once

#include <QByteArray>
#include <QRect>
#include <QString>
#include <QVariantMap>

#include <memory>

class YMSplitSubview;
class YMSplitView;

// Panes and split views, nested ones with them, as keyed archives: a map per
// pane with its class, frame, hidden state, identifier, tag, limits,
// fraction and collapsibility; a split view adds its autosave name, divider
// image (PNG data), background, divider thickness, orientation, coupling and
// its panes. The delegate is not archived: whoever unarchives the view sets it.
//
// A collapsed pane is archived at the size it last had within its limits,
// its frame moved 1000000 points along x; it comes back collapsed and opens at
// its remembered share.
//
// Unarchiving is strict, since the data may come from outside: an unknown
// class or key, a value of the wrong type, a size or number out of range,
// nesting deeper than 16 views or an image that does not decode refuses the
// whole archive with a message, and nothing is built.
class SplitViewArchive
{
public:
    static QVariantMap archivedForm(YMSplitSubview &pane);
    static QByteArray archivedData(YMSplitSubview &pane);

    static std::unique_ptr<YMSplitSubview> unarchived(const QVariantMap &form, QString *error = nullptr);
    static std::unique_ptr<YMSplitSubview> unarchivedData(const QByteArray &data, QString *error = nullptr);

    // Reads one archived map strictly (defined with the reading).
    class FormReader;

private:
    static std::unique_ptr<YMSplitSubview> readPane(const QVariantMap &form, int depth);
    static std::unique_ptr<YMSplitView> readView(const QString &className, const FormReader &reader,
                                                 const QRect &frame, int depth);
};
