// The game. See app/GameProgram.h and app/ProgramOptions.h.
#include "app/GameProgram.h"

int main(int argc, char** argv) { return Brimwell::Program::RunGame(argc, argv); }
