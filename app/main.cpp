// The mendora program; see Program.h.
#include <string>
#include <vector>

#include "app/Program.h"

int main(int argc, char** argv) { return app::Program::run(std::vector<std::string>(argv + 1, argv + argc)); }
