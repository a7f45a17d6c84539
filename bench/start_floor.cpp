// The floor for the game's start: a bare SDL program that opens a 640 x 480 window, shows one
// frame and quits. Time it as a whole process next to the game's first title frame, e.g.
//   /usr/bin/time -v build/bin/bench_start_floor
//   /usr/bin/time -v build/bin/Rivulon --backend=headless --script=bench/first_frame.txt
// (under X or Xvfb for this one). Not a Google Benchmark: a start is only seen from outside.
#include "platform/peer_window.h"

int main() { return plat::peer::ShowOneFrame(640, 480); }
