#pragma once

// Tells the store which class stands for which entity of the program's model.
// Idempotent; contexts of the program's documents call it before use.
void registerModelClasses();
