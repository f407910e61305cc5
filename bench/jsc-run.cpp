// Runs a script in the system's JavaScriptCore (the engine of the application's web view),
// with `print(text)` and `now()` (milliseconds, monotonic): page code timed in the engine
// that runs it, without a window.
//   c++ -O2 bench/jsc-run.cpp $(pkg-config --cflags --libs javascriptcoregtk-4.1) -o <out>
#include <jsc/jsc.h>

#include <cstdio>
#include <fstream>
#include <sstream>

static void print(const char* text) {
  std::fputs(text, stdout);
  std::fputc('\n', stdout);
  std::fflush(stdout);
}

static double now() { return static_cast<double>(g_get_monotonic_time()) / 1000.0; }

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s <script.js>\n", argv[0]);
    return 2;
  }
  std::ifstream file(argv[1], std::ios::binary);
  if (!file) {
    std::fprintf(stderr, "cannot read %s\n", argv[1]);
    return 2;
  }
  std::stringstream text;
  text << file.rdbuf();
  const std::string source = text.str();

  JSCContext* context = jsc_context_new();
  JSCValue* printFn = jsc_value_new_function(context, "print", G_CALLBACK(print), nullptr, nullptr,
                                             G_TYPE_NONE, 1, G_TYPE_STRING);
  jsc_context_set_value(context, "print", printFn);
  JSCValue* nowFn = jsc_value_new_function(context, "now", G_CALLBACK(now), nullptr, nullptr,
                                           G_TYPE_DOUBLE, 0, G_TYPE_NONE);
  jsc_context_set_value(context, "now", nowFn);

  JSCValue* result = jsc_context_evaluate_with_source_uri(
      context, source.c_str(), static_cast<gssize>(source.size()), argv[1], 1);
  int status = 0;
  if (JSCException* exception = jsc_context_get_exception(context)) {
    char* report = jsc_exception_report(exception);
    std::fprintf(stderr, "%s\n", report);
    g_free(report);
    status = 1;
  }
  g_object_unref(result);
  g_object_unref(nowFn);
  g_object_unref(printFn);
  g_object_unref(context);
  return status;
}
