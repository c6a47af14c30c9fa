#include <cstdio>

int main() {
    std::puts("quorvel " QUORVEL_VERSION);
    return 0;
}
