#include <cstdio>

int main() {
    std::puts("lotbreak");
    return 0;
}
