#pragma once

namespace brevlin {

// `brevlin-cli check FILE...`: argv[0] is the command's name, the rest are the files, checked
// on every core. Prints for each file, in the order given, the error list's line and, on a
// failure, the source line (made readable, in UTF-8) and the open start tag. Returns the
// highest ExitStatus of the files: 0 when every file is well-formed, 1 when one is not, 2 for
// a usage error, a file that cannot be read or a failure of standard output.
int runCheck(int argc, char **argv);

} // namespace brevlin
