/*
 * Two fixed palettes turn a channel id into a colour, one indexed by the id itself and the other
 * by id / 2, so that ids 2n and 2n + 1 share an entry.
 */
#include "channelcolor.h"

#include <QList>

namespace {

QColor rgb(int r, int g, int b)
{
    return QColor(r, g, b);
}

} // namespace

QColor channelColor(int chnId)
{
    static const QList<QColor> colors = {
        rgb(244, 67, 54),   rgb(3, 169, 244),   rgb(0, 255, 0),     rgb(252, 255, 0),
        rgb(236, 236, 236), rgb(138, 138, 138), rgb(255, 171, 241), rgb(0, 252, 255),
        rgb(0, 150, 136),   rgb(0, 127, 48),    rgb(255, 0, 252),   rgb(255, 144, 0),
        rgb(100, 149, 237), rgb(238, 130, 238), rgb(255, 222, 173), rgb(188, 143, 143),
    };
    return chnId >= 0 && chnId < colors.size() ? colors.at(chnId) : QColor();
}

QColor channelPairColor(int chnId)
{
    static const QList<QColor> colors = {
        rgb(244, 67, 54),   rgb(3, 169, 244),   rgb(0, 255, 0),     rgb(215, 218, 0),
        rgb(242, 148, 197), rgb(0, 255, 255),   rgb(255, 138, 0),   rgb(255, 0, 255),
        rgb(240, 230, 140), rgb(100, 149, 237), rgb(238, 130, 238), rgb(255, 222, 173),
    };
    // The sign is tested before the division, because -1 / 2 truncates to 0 and would pick the
    // first colour. Id 23 gives entry 11, the last.
    return chnId >= 0 && chnId / 2 < colors.size() ? colors.at(chnId / 2) : QColor();
}
