#pragma once

// Tells the store which class stands for which entity of the program's model,
// and checks each class's attribute table against the model, stopping the
// program on a mismatch. Idempotent; contexts of the program's documents call
// it before use.
void registerModelClasses();
