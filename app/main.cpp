#include <cstdio>

int main() {
  std::puts("Outpost Strike");
  return 0;
}
