#pragma once

// Tells the store which classes stand for the entities of documents and
// layouts, beside the model's own. Idempotent; documents call it before
// making their context.
void registerDocumentClasses();
