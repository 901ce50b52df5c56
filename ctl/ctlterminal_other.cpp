/*
 * Tests the stream's descriptor with the C runtime, whose _isatty answers nonzero, not necessarily
 * 1.
 */
#include "ctlterminal.h"

#include <io.h>

bool isTerminal(std::FILE* stream)
{
    return ::_isatty(::_fileno(stream)) != 0;
}
