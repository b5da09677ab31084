// AppLauncher: the lumi command. Parses the command line, reads the settings, sets the data
// folder, then validates scenes (--check-scene), runs a headless script (--headless --script) or
// opens the window. Returns the process exit code.
#pragma once

int RunLumi(int argc, char** argv);
