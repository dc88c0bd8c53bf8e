// A shared library without the entry points of a module.
extern "C" int brevalon_test_not_a_module() { return 42; }
