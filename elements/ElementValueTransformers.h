#pragma once

// Registers the converters the elements' types need ("UnitsVT",
// "RotationRectifierVT") under their names; the program does it at launch,
// before any view binds. Idempotent.
void registerElementValueTransformers();
