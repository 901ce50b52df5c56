/*
 * Tests the stream's descriptor with POSIX isatty, which returns 1 for a terminal.
 */
#include "ctlterminal.h"

#include <unistd.h>

bool isTerminal(std::FILE* stream)
{
    return ::isatty(::fileno(stream)) == 1;
}
