#pragma once

// Tells the store which classes stand for the page elements' entities, beside
// the model's own, checking their attribute tables against the model.
// Idempotent; documents call it before making their context.
void registerElementClasses();
