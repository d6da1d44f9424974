// How a full frame is cut between the threads that draw it: into one window rectangle per
// thread, each drawn with every object whose drawing reaches it. An object that reaches two
// rectangles is drawn in both (its whole geometry passes through each thread's vertex stage),
// so equal strips are not equal work: the strips at the picture's edges see only the objects
// reaching in from one side, and the more strips, the more objects are drawn twice. The cut
// follows the objects instead: a rectangle is split in two, across its width or its height,
// where the cost of the objects reaching either half is balanced against the threads each
// half gets, and the halves again, until there is one rectangle per thread.
#pragma once

#include <cstddef>
#include <vector>

#include "scene/DrawExtent.h"

namespace FrameParts {

// One object of the frame: the window rectangle it can draw in, and what drawing it costs
// (any unit, the same for every item; an item of cost 0 does not move a cut).
struct Item {
    WindowRect reach;
    double cost = 1.0;
};

// `parts` rectangles (at least one) that together cover the w x h window exactly and do not
// overlap; some are empty only when a rectangle of one pixel would have to be cut. Without
// any cost to balance, each cut divides the pixels in the ratio of the threads on its sides.
std::vector<WindowRect> Cut(int w, int h, int parts, const std::vector<Item>& items);

// The cost of drawing part: every item whose reach meets it.
double CostOf(const WindowRect& part, const std::vector<Item>& items);

// The rectangles of a partial frame, of the given costs, shared among `threads` threads (at
// least one): for each thread the indices of the rectangles it draws. The costliest goes
// first, each to the thread with the least so far (the first of equals), so that no thread
// takes much more than the average; with no more rectangles than threads, one each to the
// first threads.
std::vector<std::vector<std::size_t>> Share(const std::vector<double>& costs, int threads);

}  // namespace FrameParts
