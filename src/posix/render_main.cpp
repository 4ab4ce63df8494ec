// glimvora-render: renders an ANSI art file to PNG, HTML or terminal text.
// The renderer's few needs of the system: whether a stream is a terminal,
// and no temporary file left behind when a signal ends the program.
#include <langinfo.h>
#include <signal.h>
#include <unistd.h>

#include <atomic>
#include <clocale>
#include <cstdio>
#include <cstring>
#include <span>
#include <string>

#include "render/render.hpp"

namespace {

// The temporary files a signal must remove: a list a handler can walk
// while the program adds to it. Nodes are never freed; a forgotten one is
// only marked.
struct Temporary {
  explicit Temporary(const char* name) : path(::strdup(name)) {}
  char* path;
  std::atomic<bool> live{true};
  Temporary* next = nullptr;
};
std::atomic<Temporary*> temporaries{nullptr};

// SIGPIPE keeps its action: only standard output can be a pipe, and no
// temporary file stands for it; a reader that went away ends the program
// quietly, as it ends cat.
constexpr int cleaned_signals[] = {SIGINT, SIGTERM, SIGHUP, SIGQUIT};

void on_signal(int number) {
  for (Temporary* t = temporaries.load(); t; t = t->next)
    if (t->live.load()) ::unlink(t->path);
  // Then the signal's own action: the program ends by it.
  ::signal(number, SIG_DFL);
  ::raise(number);
}

class PosixPlatform final : public glimvora::render::Platform {
 public:
  PosixPlatform() {
    // A file-size limit is a write that fails (EFBIG): reported, and the
    // temporary file removed, as for a full disk.
    ::signal(SIGXFSZ, SIG_IGN);
    for (const int number : cleaned_signals) {
      struct sigaction old {};
      ::sigaction(number, nullptr, &old);
      if (old.sa_handler == SIG_IGN) continue;  // started with it ignored: it stays so
      struct sigaction action {};
      action.sa_handler = on_signal;
      ::sigemptyset(&action.sa_mask);
      ::sigaction(number, &action, nullptr);
    }
  }
  bool is_terminal(std::FILE* stream) override { return ::isatty(::fileno(stream)) == 1; }
  bool text_is_utf8() override {
    // The locale's character set, read without leaving the program in it.
    const std::string saved = std::setlocale(LC_CTYPE, nullptr);
    bool utf8 = false;
    if (std::setlocale(LC_CTYPE, "")) utf8 = std::strcmp(::nl_langinfo(CODESET), "UTF-8") == 0;
    std::setlocale(LC_CTYPE, saved.c_str());
    return utf8;
  }
  void remove_on_signal(const char* path) override {
    auto* t = new Temporary(path);
    t->next = temporaries.load();
    while (!temporaries.compare_exchange_weak(t->next, t)) {
    }
  }
  void forget_temporary(const char* path) override {
    for (Temporary* t = temporaries.load(); t; t = t->next)
      if (t->live.load() && std::strcmp(t->path, path) == 0) t->live.store(false);
  }
};

}  // namespace

int main(int argc, char** argv) {
  PosixPlatform platform;
  return glimvora::render::run(std::span<const char* const>(argv + 1, argc > 0 ? argc - 1 : 0), platform,
                               stderr);
}
