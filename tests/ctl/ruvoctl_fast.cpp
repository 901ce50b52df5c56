// ruvoctl for the tests: the same program with the device flows' pauses shortened, as the
// window's tests shorten them (reply deadlines stay). Simulated units answer at once.

#include "ctlcommands.h"
#include "timescale.h"

int main(int argc, char* argv[])
{
    TimeScale::setFactor(0.01);
    return ctlMain(argc, argv);
}
