// A fresh temporary directory made current for one test; the previous
// current directory comes back and the directory is removed afterwards.
#pragma once

#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

#include <climits>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

class TempDir {
public:
    TempDir() {
        char buffer[PATH_MAX];
        previous_ = getcwd(buffer, sizeof buffer) != nullptr ? buffer : "/";
        std::string templ = (std::filesystem::temp_directory_path() / "quorvel-XXXXXX").string();
        path_ = mkdtemp(templ.data());
        enter();
    }
    ~TempDir() {
        if (!mounted_.empty()) umount2(mounted_.c_str(), MNT_DETACH);
        if (chdir(previous_.c_str()) != 0) {
        }
        std::error_code ignored;
        std::filesystem::permissions(path_, std::filesystem::perms::owner_all, ignored);
        std::filesystem::remove_all(path_, ignored);
    }
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::string& path() const { return path_; }
    void enter() const {
        if (chdir(path_.c_str()) != 0) std::abort();
    }

    // Mounts a small tmpfs on the subdirectory name; false when that is not
    // possible here (it needs root, as in OwnMounts::InOwnMountNamespace).
    bool mountTmpfs(const std::string& name, const char* options) {
        const std::string dir = path_ + "/" + name;
        mkdir(dir.c_str(), 0755);
        if (geteuid() != 0 || mount("tmpfs", dir.c_str(), "tmpfs", 0, options) != 0) return false;
        mounted_ = dir;
        return true;
    }
    bool remountReadOnly() {
        return !mounted_.empty() &&
               mount(nullptr, mounted_.c_str(), nullptr, MS_REMOUNT | MS_RDONLY, nullptr) == 0;
    }

    static void write(const std::string& name, const std::string& bytes) {
        std::ofstream out(name, std::ios::binary);
        out << bytes;
    }
    static std::string read(const std::string& name) {
        std::ifstream in(name, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    static bool exists(const std::string& name) {
        struct stat st;
        return lstat(name.c_str(), &st) == 0;
    }

private:
    std::string previous_;
    std::string path_;
    std::string mounted_;
};
