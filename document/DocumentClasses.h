#pragma once

// Tells the store which classes stand for the entities of documents and
// layouts, beside the model's own, checking their attribute tables against the
// model. Idempotent; the program calls it on starting, documents before making
// their context.
void registerDocumentClasses();
