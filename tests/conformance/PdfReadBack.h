// Reads a PDF back the way a user's tools see it, through poppler-utils:
// the pages with their sizes and every word with its box (pdftotext -bbox),
// and the text as laid out (pdftotext -layout). Test code of both suites;
// no program links it.
#pragma once

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace conformance {

struct PdfWord {
  double xMin = 0, yMin = 0, xMax = 0, yMax = 0;  // points from the top left
  std::string text;
};

struct PdfPage {
  double width = 0, height = 0;  // points
  std::vector<PdfWord> words;
};

struct PdfRead {
  std::string error;  // empty when poppler read the document
  std::vector<PdfPage> pages;
  std::string text;   // pdftotext -layout, pages separated by form feeds
};

// pdftotext is there to read with.
inline bool PopplerPresent() { return std::system("pdftotext -v >/dev/null 2>&1") == 0; }

namespace detail {

inline std::string Run(const std::string& command, int& status) {
  std::string out;
  std::FILE* pipe = popen(command.c_str(), "r");
  if (pipe == nullptr) {
    status = -1;
    return out;
  }
  char buffer[65536];
  std::size_t n;
  while ((n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0) out.append(buffer, n);
  status = pclose(pipe);
  return out;
}

inline std::string Attribute(const std::string& line, const std::string& name) {
  const std::string key = name + "=\"";
  const std::size_t at = line.find(key);
  if (at == std::string::npos) return {};
  const std::size_t start = at + key.size();
  return line.substr(start, line.find('"', start) - start);
}

inline std::string Entities(std::string text) {
  const std::pair<const char*, const char*> table[] = {
      {"&lt;", "<"}, {"&gt;", ">"}, {"&quot;", "\""}, {"&apos;", "'"}, {"&#39;", "'"}, {"&amp;", "&"}};
  for (const auto& [from, to] : table) {
    for (std::size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + 1))
      text.replace(at, std::char_traits<char>::length(from), to);
  }
  return text;
}

}  // namespace detail

inline PdfRead ReadPdf(const std::string& pdf) {
  PdfRead read;
  std::string path = (std::filesystem::temp_directory_path() / "readback-XXXXXX").string();
  const int fd = mkstemp(path.data());
  if (fd < 0) {
    read.error = "no temporary file";
    return read;
  }
  close(fd);
  std::ofstream(path, std::ios::binary) << pdf;
  int status = 0;
  const std::string boxes = detail::Run("pdftotext -bbox '" + path + "' - 2>&1", status);
  if (status != 0) read.error = "pdftotext -bbox: " + boxes;
  read.text = detail::Run("pdftotext -layout '" + path + "' - 2>/dev/null", status);
  std::remove(path.c_str());
  std::size_t start = 0;
  while (start < boxes.size()) {
    std::size_t end = boxes.find('\n', start);
    if (end == std::string::npos) end = boxes.size();
    const std::string line = boxes.substr(start, end - start);
    start = end + 1;
    if (line.find("<page ") != std::string::npos) {
      PdfPage page;
      page.width = std::atof(detail::Attribute(line, "width").c_str());
      page.height = std::atof(detail::Attribute(line, "height").c_str());
      read.pages.push_back(page);
    } else if (line.find("<word ") != std::string::npos && !read.pages.empty()) {
      PdfWord word;
      word.xMin = std::atof(detail::Attribute(line, "xMin").c_str());
      word.yMin = std::atof(detail::Attribute(line, "yMin").c_str());
      word.xMax = std::atof(detail::Attribute(line, "xMax").c_str());
      word.yMax = std::atof(detail::Attribute(line, "yMax").c_str());
      const std::size_t open = line.find('>');
      const std::size_t close = line.rfind("</word>");
      if (open != std::string::npos && close != std::string::npos && close > open)
        word.text = detail::Entities(line.substr(open + 1, close - open - 1));
      read.pages.back().words.push_back(word);
    }
  }
  return read;
}

}  // namespace conformance
