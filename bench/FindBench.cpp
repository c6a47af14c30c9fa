// The search across catalogues: quorvel --find -r over a tree of data files
// (by default 10,000 catalogues of 950 entries, about 590 MB, in 100
// folders of 100), beside grep -F -r -l for the same text over the same
// files, in the same run: the commands alternate, after one run of each
// that brings the files into the page cache. The text is in one entry of
// every hundredth file, so that both read nearly every byte.
//
//   quorvel_bench_find [runs] [files]     (7 runs of each, 10000 files by default)
//
// Prints the medians of the wall clock, their ratio, and the largest
// resident set of each command; quorvel's also for a search of one folder
// alone, to show that its memory does not grow with the number of files.
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "BenchCatalogue.h"

namespace {

using BenchCatalogue::NowMs;

struct Sample {
    double ms = 0;
    long maxRssKb = 0;
    int status = 0;
};

// Runs the command with standard output thrown away.
Sample Run(const std::vector<std::string>& command) {
    std::vector<char*> argv;
    for (const std::string& word : command) argv.push_back(const_cast<char*>(word.c_str()));
    argv.push_back(nullptr);
    const double start = NowMs();
    const pid_t pid = fork();
    if (pid == 0) {
        const int null = open("/dev/null", O_WRONLY);
        dup2(null, 1);
        execvp(argv[0], argv.data());
        _exit(127);
    }
    int status = 0;
    rusage usage{};
    wait4(pid, &status, 0, &usage);
    Sample s;
    s.ms = NowMs() - start;
    s.maxRssKb = usage.ru_maxrss;
    s.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return s;
}

double Median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

void WriteCatalogues(int files) {
    const std::vector<param::Entry> base = BenchCatalogue::Entries();
    const param::Entry needle = BenchCatalogue::MakeEntry("87-999", "3,5,8-15", "Lighthouse at the point", '4');
    std::string bytes(base.size() * sizeof(param::Entry) + 1, '\x1a');
    for (int f = 0; f < files; ++f) {
        if (f % 100 == 0) mkdir(("cats/" + std::to_string(f / 100)).c_str(), 0755);
        // Each file its own order of the same entries.
        const std::size_t shift = static_cast<std::size_t>(f) % base.size();
        for (std::size_t i = 0; i < base.size(); ++i)
            std::memcpy(&bytes[i * sizeof(param::Entry)], &base[(i + shift) % base.size()], sizeof(param::Entry));
        if (f % 100 == 50) std::memcpy(&bytes[(f % 900) * sizeof(param::Entry)], &needle, sizeof needle);
        char name[64];
        std::snprintf(name, sizeof name, "cats/%d/NEG%05d.DAT", f / 100, f);
        std::FILE* out = std::fopen(name, "wb");
        if (out == nullptr || std::fwrite(bytes.data(), 1, bytes.size(), out) != bytes.size()) std::abort();
        std::fclose(out);
    }
}

}  // namespace

int main(int argc, char** argv) {
    const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 7;
    const int files = argc > 2 ? std::max(100, std::atoi(argv[2])) : 10000;
    BenchCatalogue::Scratch scratch;
    mkdir("cats", 0755);
    std::printf("writing %d catalogues of 950 entries ...\n", files);
    WriteCatalogues(files);

    const std::vector<std::string> quorvel = {QUORVEL_BIN, "--find=lighthouse", "-r", "cats"};
    const std::vector<std::string> quorvelCase = {QUORVEL_BIN, "--find=Lighthouse", "--case", "-r", "cats"};
    const std::vector<std::string> grep = {"grep", "-F", "-r", "-l", "Lighthouse", "cats"};
    const std::vector<std::string> oneFolder = {QUORVEL_BIN, "--find=lighthouse", "-r", "cats/0"};
    // Into the page cache, and a check that both find something.
    if (Run(quorvel).status != 0 || Run(grep).status != 0) {
        std::fprintf(stderr, "a command found nothing\n");
        return 1;
    }
    std::vector<double> q, qc, g;
    long qRss = 0, qcRss = 0, gRss = 0;
    for (int r = 0; r < runs; ++r) {
        const Sample a = Run(quorvel), b = Run(grep), c = Run(quorvelCase);
        q.push_back(a.ms);
        g.push_back(b.ms);
        qc.push_back(c.ms);
        qRss = std::max(qRss, a.maxRssKb);
        gRss = std::max(gRss, b.maxRssKb);
        qcRss = std::max(qcRss, c.maxRssKb);
    }
    const Sample one = Run(oneFolder);
    const double qm = Median(q), qcm = Median(qc), gm = Median(g);
    std::printf("%d files, %d runs each (medians of the wall clock)\n", files, runs);
    std::printf("  quorvel --find -r         %8.1f ms  max RSS %6ld kB\n", qm, qRss);
    std::printf("  quorvel --find --case -r  %8.1f ms  max RSS %6ld kB\n", qcm, qcRss);
    std::printf("  grep -F -r -l             %8.1f ms  max RSS %6ld kB\n", gm, gRss);
    std::printf("  ratio quorvel / grep      %8.2f (with --case %.2f)\n", qm / gm, qcm / gm);
    std::printf("  quorvel over one folder of 100 files: max RSS %ld kB\n", one.maxRssKb);
    return 0;
}
