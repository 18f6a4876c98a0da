#pragma once

namespace brevlin {

// brevlin-cli optimize [-o DIR] FILE...: rewrites each FILE for Reader as the editor's Optimize
// command and Save would. One FILE without -o goes to standard output; with -o each result
// replaces DIR/<file name> whole. argv[0] is "optimize". Returns the highest ExitStatus of the
// files: 0 when every file succeeded, 1 when one could not be optimized or written, 2 for a
// usage error, a file that cannot be read or a failure of standard output.
int runOptimize(int argc, char **argv);

} // namespace brevlin
