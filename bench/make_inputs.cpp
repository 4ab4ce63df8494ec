// Writes the inputs of the whole-process figures into a directory of the
// build tree: the corpus art at 1, 20 and 100 MB, and the synthetic streams.
// Nothing of the corpus is kept anywhere else.
#include <cstdio>
#include <filesystem>
#include <string>

#include "inputs.hpp"

using namespace glimvora::bench;

namespace {
bool write_file(const std::filesystem::path& path, const Bytes& bytes) {
  std::FILE* f = std::fopen(path.c_str(), "wb");
  if (!f || std::fwrite(bytes.data(), 1, bytes.size(), f) != bytes.size() || std::fclose(f) != 0) {
    std::perror(path.c_str());
    return false;
  }
  return true;
}
}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s DIRECTORY\n", argv[0]);
    return 2;
  }
  const std::filesystem::path dir = argv[1];
  std::filesystem::create_directories(dir);
  bool ok = true;
  std::string reason;
  const Bytes art = corpus_art(reason);
  if (art.empty()) {
    std::printf("corpus inputs skipped: %s\n", reason.c_str());
  } else {
    for (const int mb : {1, 20, 100})
      ok &= write_file(dir / ("corpus_" + std::to_string(mb) + "mb.ans"),
                       repeat_to(art, static_cast<std::size_t>(mb) * megabyte));
  }
  for (const NamedInput& input : synthetic_inputs(1 * megabyte))
    ok &= write_file(dir / (input.name + ".ans"), input.bytes);
  return ok ? 0 : 1;
}
