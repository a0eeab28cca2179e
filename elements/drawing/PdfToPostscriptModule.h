#pragma once

class PdfToPostscript;

// The PostScript converter, loaded from the program's modules folder the
// first time it is asked for and kept to the end of the run.
class PdfToPostscriptModule
{
public:
    // Null when the module is missing or does not load (logged once).
    static const PdfToPostscript *converter();
};
