// Bytes from the keyboard through the key decoder, with pauses between some
// of them as a slow terminal or a typist makes them.
//
// Checks: every key is a byte value; a pause always ends a sequence; and the
// terminal's answers at start (a cursor position report, then the primary
// device attributes) arriving between keys are swallowed whole: the keys
// come out exactly as without them, and both are noted for whoever asked.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "model_check.hpp"
#include "vt/key_decoder.hpp"

namespace {

using glimvora::fuzzing::check;
using glimvora::vt::KeyDecoder;

void drain(KeyDecoder& decoder, std::vector<int>& keys) {
  while (decoder.has_key()) {
    const int key = decoder.take_key();
    check(key >= 0 && key <= 255, "a key outside 0-255");
    keys.push_back(key);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  glimvora::fuzzing::Choices choose = glimvora::fuzzing::Choices::from(data, size);
  std::vector<bool> pause_after(size);
  for (std::size_t i = 0; i < size; ++i) pause_after[i] = choose.next(8) == 0;
  // Where the report arrives: the first place at or after this one where the
  // decoder stands between keys.
  const std::size_t report_from = size == 0 ? 0 : choose.next(static_cast<std::uint32_t>(size + 1));
  const int report_row = 1 + static_cast<int>(choose.next(300));
  const int report_column = 1 + static_cast<int>(choose.next(300));
  const std::string report = "\x1b[" + std::to_string(report_row) + ";" + std::to_string(report_column) +
                             "R" + "\x1b[?62;" + std::to_string(choose.next(30)) + "c";

  KeyDecoder plain, with_report;
  std::vector<int> plain_keys, report_keys;
  bool report_sent = false;
  bool report_seen = false;
  for (std::size_t i = 0; i <= size; ++i) {
    if (!report_sent && i >= report_from && !with_report.in_sequence()) {
      for (char ch : report) with_report.feed(static_cast<std::uint8_t>(ch));
      check(!with_report.in_sequence(), "a whole cursor position report left a sequence open");
      int row = 0, column = 0;
      check(with_report.take_cursor_report(row, column) && row == report_row && column == report_column,
            "a cursor position report was not kept");
      check(with_report.take_device_attributes(), "the device attributes were not noted");
      report_sent = report_seen = true;
    }
    if (i == size) break;
    plain.feed(data[i]);
    with_report.feed(data[i]);
    if (pause_after[i]) {
      plain.pause();
      with_report.pause();
      check(!plain.in_sequence(), "a pause left a sequence open");
    }
    drain(plain, plain_keys);
    drain(with_report, report_keys);
  }
  plain.pause();
  with_report.pause();
  check(!plain.in_sequence(), "a pause left a sequence open");
  drain(plain, plain_keys);
  drain(with_report, report_keys);
  check(!report_sent || report_seen, "the report was not inserted");
  check(plain_keys == report_keys, "the answers changed the keys");
  return 0;
}
