#pragma once

#include <cstdio>

// Whether a standard stream is a terminal (someone to answer a question, a line to redraw in
// place) rather than a file or a pipe.
bool isTerminal(std::FILE* stream);
