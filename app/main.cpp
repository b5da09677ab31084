/*
 * Hands the command line to RunLumi, whose result becomes the exit code.
 */
#include "app/framework/AppLauncher.h"

int main(int argc, char** argv) {
  return RunLumi(argc, argv);
}
