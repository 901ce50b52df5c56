/*
 * Maps a command code to its identifier's text through a switch generated from RUVO_COMMAND_TABLE,
 * with no second list to maintain.
 */
#include "cmdcodes.h"

const char* cmdName(CmdCode cmd)
{
    switch (cmd) {
#define RUVO_COMMAND_CASE(name, value)                                                             \
    case name:                                                                                     \
        return #name;
        RUVO_COMMAND_TABLE(RUVO_COMMAND_CASE)
#undef RUVO_COMMAND_CASE
    }
    return nullptr;
}
