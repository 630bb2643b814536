// Kelmora: building the batch text.
#include "core/batgen.h"

#include <string_view>

#include "core/optiontables.h"

namespace kelmora {

namespace {

void addline(std::string& text, std::string_view line, std::string_view value = {})
{
    text += "\r\n";
    text += line;
    text += value;
}

} // namespace

std::string batgen(const tweakset& c)
{
    std::string text;
    if (c.spinnchk)
        addline(text, "SET FX_GLIDE_NO_SPLASH=1");
    if (c.textchk)
        addline(text, "SET SST_TEXMAP_DISABLE=1");
    if (c.memchk)
        addline(text, "SET SST_FASTMEM=1");
    if (c.pcichk)
        addline(text, "SET SST_FASTPCIRD=1");
    if (c.blurchk)
        addline(text, "SET SST_VIDEO_FILTER_THRESHOLD=65535");
    if (c.lightchk)
        addline(text, "SET SST_BACKPORCH=1");
    if (c.vsyncchk)
        addline(text, "SET SST_VSYNC=0");
    // Written even for 50 MHz, so every batch file sets the graphics clock.
    addline(text, "SET SST_GRXCLK=", clockvalue(c.clockcmb));
    if (c.gchk)
        addline(text, "SET SST_GAMMA=", c.gtxt);
    if (c.redgchk)
        addline(text, "SET SST_RGAMMA=", c.redgtxt);
    if (c.greengchk)
        addline(text, "SET SST_GGAMMA=", c.greengtxt);
    if (c.bluegchk)
        addline(text, "SET SST_BGAMMA=", c.bluegtxt);
    if (c.refreshchk)
        addline(text, "SET SST_SCREENREFRESH=", refreshvalue(c.refreshcmb));
    if (c.bppchk)
        addline(text, "SET SST_VIDEO_24BPP=1");
    return text;
}

} // namespace kelmora
