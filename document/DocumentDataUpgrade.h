#pragma once

class DocumentSettings;
class OVManagedObjectContext;
class QString;

// The one-time repair of documents saved before 5.0.4, which kept their day
// boundaries as instants: every object that holds such a date converts it,
// entity by entity, with undo registration off; the saved per-day event map
// is dropped (it is rebuilt on the next save). The user sees an
// indeterminate progress panel while it runs.
class DocumentDataUpgrade
{
public:
    // Answers whether the upgrade ran (the document must then be saved).
    static bool updateDataForNewVersion(OVManagedObjectContext &context, DocumentSettings &settings,
                                        const QString &documentName);
    static void updateDataForVersion504(OVManagedObjectContext &context, DocumentSettings &settings,
                                        const QString &documentName);
};
