/*
 * Computes and verifies report checksums, and registers the types that queued signals carry.
 */
#include "report.h"

#include <QMetaType>

std::uint32_t Report::checksum(const unsigned char* report)
{
    std::uint32_t sum = le::u32(report + 4);
    for (int offset = 12; offset < Size; offset += 4)
        sum += le::u32(report + offset);
    return sum;
}

bool Report::isGood(const unsigned char* report, int length)
{
    if (length != Size)
        return false;
    const std::uint32_t sum = checksum(report);
    // An all-zero report would otherwise match, its sum and stored checksum both being 0.
    return sum != 0 && sum == le::u32(report + 8);
}

void registerUCharBuffer()
{
    qRegisterMetaType<UCharBuffer>("UCharBuffer");
    qRegisterMetaType<CmdCode>("CmdCode");
}
