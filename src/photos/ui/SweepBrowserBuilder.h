#pragma once

class SweepImageShowVC;

// Builds the browser's widgets: the function bar with its pop-ups and zoom,
// the group list, the grid or the photo table beside the preview, the bottom
// bar, the photo menu and the completion sheet over its cover.
class SweepBrowserBuilder
{
public:
    static void build(SweepImageShowVC &b);
};
