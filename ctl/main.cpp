// ruvoctl: RUVO's device functions for scripts and terminals, without the window.

#include "ctlcommands.h"

int main(int argc, char* argv[])
{
    return ctlMain(argc, argv);
}
