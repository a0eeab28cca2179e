#pragma once

#include "platform/store/ManagedObjectContext.h"

#include <memory>

class Calendar;

// The context of every open document: finds and keeps the document's single
// root calendar, and keeps beside itself a scratch context (same model, no
// store, no undo) for copies that must never reach the document.
class OVManagedObjectContext : public ManagedObjectContext
{
    Q_OBJECT
public:
    explicit OVManagedObjectContext(QObject *parent = nullptr);
    ~OVManagedObjectContext() override;

    // The cached root calendar, fetched on first demand; a failed fetch is not
    // cached, so the next call tries again.
    Calendar *rootCalendar();
    // Exactly one "Calendar" object, or null (and a log line).
    Calendar *fetchRootCalendar();

    void setUpTempItemContext();
    // Null (and a log line) before setUpTempItemContext() or after destroyTempItemContext().
    ManagedObjectContext *tempItemContext() const;
    void destroyTempItemContext();

private:
    // Weak: loading a document replaces every object of the context.
    std::weak_ptr<ManagedObject> m_contextRootCalendar;
    std::unique_ptr<ManagedObjectContext> m_tempItemMOC;
};
