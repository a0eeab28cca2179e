#pragma once

#include <QString>

// The names and keys of the in-house widgets, each holding its own text.
