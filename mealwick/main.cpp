// mealwick: the recipe keeper. Works on the recipe files of the current
// directory.
#include <cstdio>
#include <cstring>

#include "Menu.h"
#include "Records.h"
#include "platform/TerminalHost.h"

int main(int argc, char** argv) {
  if (argc > 1 && (std::strcmp(argv[1], "--help") == 0 || std::strcmp(argv[1], "-h") == 0)) {
    std::printf(
        "Usage: mealwick\n"
        "Keeps recipes in RECIPE.DAT, RECIP1.DAT, RECIPE.CNT, CLASS.DAT and SCLASS.DAT\n"
        "in the current directory (created empty when missing).\n"
        "MEALWICK_PRINTER: a file to append printouts to, |command to pipe them to,\n"
        "text:|command for UTF-8 text; unset: the default printer through lp.\n");
    return 0;
  }
  if (argc > 1 && std::strcmp(argv[1], "--version") == 0) {
    std::printf("mealwick 1.0\n");
    return 0;
  }
  std::string error;
  if (!TerminalHost::Start(error)) {
    std::fprintf(stderr, "mealwick: %s\n", error.c_str());
    return 1;
  }
  const int status = Menu::Run();
  TerminalHost::Stop();
  if (status == 1) std::fprintf(stderr, "mealwick: %s\n", Records::LastError().c_str());
  return status;
}
