#pragma once

namespace brevlin {

// `brevlin-cli check FILE...`: argv[0] is the command's name, the rest are the files. Prints
// for each file the error list's line and, on a failure, the source line and the open start
// tag; returns 0 when every file is well-formed, 1 when one is not, 2 on a usage or read error.
int runCheck(int argc, char **argv);

} // namespace brevlin
