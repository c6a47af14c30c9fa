// Stand-in until the printer takes whole documents: the bytes appended to
// a file destination.
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

namespace Printer {
bool SendDocument(std::string_view pdf, std::string& error) {
    const char* v = std::getenv("QUORVEL_PRINTER");
    std::string path = v ? v : "";
    if (path.rfind("pdf:", 0) == 0) path = path.substr(4);
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) { error = "cannot open " + path; return false; }
    std::fwrite(pdf.data(), 1, pdf.size(), f);
    std::fclose(f);
    return true;
}
}  // namespace Printer
