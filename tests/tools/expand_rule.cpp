// Expands recurrence rules read from standard input, one answer line per
// input line; see ExpandRuleLine.h for the line format.
#include "ExpandRuleLine.h"

#include <iostream>
#include <string>

int main()
{
    std::string line;
    while (std::getline(std::cin, line)) {
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        std::cout << expandRuleLine(QString::fromStdString(line)).toStdString() << std::endl;
    }
    return 0;
}
