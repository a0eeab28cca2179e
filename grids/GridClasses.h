#pragma once

// Tells the store which classes stand for the grids' entities, beside the
// page elements' and the model's, checking their attribute tables against
// the model. Idempotent; documents call it before making their context.
void registerGridClasses();
