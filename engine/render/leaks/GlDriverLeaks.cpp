// Mesa's llvmpipe driver keeps allocations from its JIT-compiled code (no
// module to name in a suppression) for the life of the process, and frees
// them never. Leak checking is off in programs that render (the game and its GL
// tests) for that reason;
// the address checks (overflows, use after free) stay on.
extern "C" const char* __lsan_default_options() { return "detect_leaks=0"; }
