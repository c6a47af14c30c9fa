// A fresh temporary directory made the current directory for one test; the
// old current directory comes back and the directory is removed afterwards.
#pragma once

#include <string>

class TempDir {
 public:
  TempDir();
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;

  const std::string& Path() const { return path_; }

  // The whole content of a file in the directory ("" when missing).
  std::string Read(const std::string& name) const;
  void Write(const std::string& name, const std::string& bytes) const;
  bool Exists(const std::string& name) const;

 private:
  std::string path_;
  std::string oldDir_;
};
