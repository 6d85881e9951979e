#include <cstdio>
int main() { std::puts("lilyhop"); return 0; }
