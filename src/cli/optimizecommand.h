#pragma once

namespace brevlin {

// brevlin-cli optimize [-o DIR] FILE...: rewrites each FILE for Reader as the editor's Optimize
// command and Save would. One FILE without -o goes to standard output; with -o each result
// replaces DIR/<file name> whole. argv[0] is "optimize". Returns 0 when every file succeeded,
// 1 when any failed, 2 for a usage error.
int runOptimize(int argc, char **argv);

} // namespace brevlin
